#pragma once

// A field changes only by the clerk's hand: over a selector (combo box) or a number box
// (spin box) that does not have the keyboard focus, the mouse wheel changes nothing; it goes
// to what holds the field, so a form or a list in a scroll area still scrolls. Such fields
// take the focus by click or Tab only, never by the wheel.

namespace tarvelo {

// Installs the guard on the application, once; every window of the program has it.
void InstallWheelGuard();

}  // namespace tarvelo
