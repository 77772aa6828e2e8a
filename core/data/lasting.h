#pragma once

// What becomes of a large structure of many small pieces once it is done with (a solved
// network with its searches, a sheet's records, a name index: hundreds of thousands of
// allocations at the largest lists). A program that stays open gives it back at once. A
// program that runs one command and ends, as the command line does, says so once at its
// start: the structures are then kept to the end, when the system takes back the process's
// memory at once, instead of being given back piece by piece (which can take as long as the
// work that built them).

#include <memory>

namespace tarvelo {

// From now on, what Release is handed stays until the process ends.
void KeepReleasedUntilProcessEnds();

// Let go of `object`: deleted now, or kept to the end after KeepReleasedUntilProcessEnds.
void ReleaseErased(std::shared_ptr<void> object);

template <class T>
void Release(std::unique_ptr<T> object) {
  if (object) ReleaseErased(std::shared_ptr<void>(std::move(object)));
}

}  // namespace tarvelo
