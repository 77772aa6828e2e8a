#include "data/lasting.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

// Counts its own end.
struct Probe {
  explicit Probe(int& ended) : m_ended(ended) {}
  ~Probe() { ++m_ended; }
  int& m_ended;
};

// One test: keeping is for the rest of the process, so the order of the two halves is the point.
TEST(Release, GivesBackAtOnceUntilTheProgramSaysItEndsAfterOneCommand) {
  int ended = 0;
  Release(std::make_unique<Probe>(ended));
  EXPECT_EQ(ended, 1);

  KeepReleasedUntilProcessEnds();
  Release(std::make_unique<Probe>(ended));
  Release(std::unique_ptr<Probe>());
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace tarvelo
