#pragma once

// Independent pieces of work shared out among the machine's threads.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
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

// `job`, a reading of files that the caller's own work overlaps with, begun on another thread
// when this process may use more than one processor; else run when its result is asked for.
// Under a test's file operations (ScopedFileOps), which make the N-th of them fail, it runs
// then too: the operations keep the order the test counts.
template <class Job>
auto Ahead(Job job) {
  const bool apart = UsableProcessors() > 1 && UsingRealFileOps();
  return std::async(apart ? std::launch::async : std::launch::deferred, std::move(job));
}

// `job`, which touches no file, begun on another thread when this process may use more than
// one processor (else run when its result is asked for): work the caller's own overlaps with.
template <class Job>
auto Alongside(Job job) {
  return std::async(UsableProcessors() > 1 ? std::launch::async : std::launch::deferred, std::move(job));
}

}  // namespace tarvelo
