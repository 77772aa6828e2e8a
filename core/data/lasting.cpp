#include "data/lasting.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace tarvelo {
namespace {

std::atomic<bool> g_keepUntilProcessEnds{false};

// Reachable to the end (never destroyed), so that a leak checker counts what it holds as in use.
struct Kept {
  std::mutex mutex;
  std::vector<std::shared_ptr<void>> objects;
};
Kept& KeptObjects() {
  static auto* kept = new Kept;
  return *kept;
}

}  // namespace

void KeepReleasedUntilProcessEnds() { g_keepUntilProcessEnds.store(true); }

void ReleaseErased(std::shared_ptr<void> object) {
  if (!g_keepUntilProcessEnds.load()) return;  // `object` is deleted as it goes
  auto& kept = KeptObjects();
  std::lock_guard lock(kept.mutex);
  kept.objects.push_back(std::move(object));
}

}  // namespace tarvelo
