// The progress line on standard error: what it says where the total is known and where it
// is not, and that it leaves the terminal's line blank when cleared.

#include "progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarvelo::cli {
namespace {

TEST(PassProgress, AKnownTotalIsShownAsHowFarAlong) {
  std::ostringstream err;
  const std::string line = "/ Explicando docentes y materias... 1 de 40";
  {
    PassProgress progress(err, true, {"Explicando docentes y materias...", "", ""});
    progress.reached(1, 40);
  }
  EXPECT_EQ(err.str(), "\r" + line + "\r" + std::string(line.size(), ' ') + "\r");
}

TEST(PassProgress, PassesAreCountedWithTheTimeSpent) {
  std::ostringstream err;
  PassProgress progress(err, true);
  progress.passed(PassEvent::StepChosen);  // only a pass that starts counts
  EXPECT_EQ(err.str(), "");
  progress.passed(PassEvent::PassStarted);
  EXPECT_EQ(err.str().rfind("\r/ Calculando la distribución... pasada 1, 0,", 0), 0u) << err.str();
  EXPECT_TRUE(err.str().ends_with(" s")) << err.str();
  progress.finish();  // work shorter than a second gets no closing line
  EXPECT_TRUE(err.str().ends_with("\r")) << err.str();
}

TEST(PassProgress, NothingIsDrawnWhereStandardErrorIsNoTerminal) {
  std::ostringstream err;
  {
    PassProgress progress(err, false);
    progress.passed(PassEvent::PassStarted);
    progress.reached(3, 4);
    progress.finish();
  }
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace tarvelo::cli
