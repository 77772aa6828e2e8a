#pragma once

// What the network simplex tells an observer as it goes: enough to move a progress
// display, nothing of the network itself, so that a front-end showing progress needs no
// more of the engine than this.

namespace tarvelo {

enum class PassEvent {
  PassStarted,  // a pass labelled the tree and is about to price (also the final pass)
  StepChosen,   // a pass found its entering arc and finished its ratio test
};

}  // namespace tarvelo
