#pragma once

// Independent pieces of work shared out among the machine's threads.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "data/file_system.h"

namespace tarvelo {

// Runs `job(i)` for i in [0, count) on the processors this process may use, at most `mostThreads` (the
// calling thread one of them), each thread taking the next job when it is done with one;
// none is begun once `stopped` says so. `job` must not throw.
inline void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job, unsigned mostThreads,
                        const std::function<bool()>& stopped = nullptr) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < count && !(stopped && stopped()); i = next++) job(i);
  };
  const std::size_t threads =
      std::min<std::size_t>(count, std::min(UsableProcessors(), std::max(1U, mostThreads)));
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (auto& worker : workers) worker.join();
}

}  // namespace tarvelo
