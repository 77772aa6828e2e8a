#pragma once

// What the desktop program knows of each category's entry window, in one table: the names
// its objects go by (the menu's option button, the window, its selectors) and the literal
// pixel layout of its form, at 96 dots per inch.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <string_view>

#include "data/category_profile.h"

namespace tarvelo {

// Places (left, top) of the form's controls on the window's client.
struct EntryFormPlaces {
  QRect frame;  // Frame1, with the heading
  QPoint reset;
  QPoint resetLabel;
  QPoint staff;
  QPoint turns;
  QPoint options[4];
  QPoint optional;  // Prof only
  QPoint siguiente;
  QPoint salvarSalir;
  QPoint progressBar;
  QPoint distrib;
};

struct CategoryWindowLook {
  std::string_view menuOption;        // the menu's option button: "Option1", "Option2", "Option3"
  std::string_view entryWindow;       // "Form2", "Form3", "Form4"
  QSize clientSize;                   // of the literal form
  std::string_view staffSelector;     // "Combo6" (Prof) or "Combo1"
  std::string_view optionalSelector;  // "Combo1" (Prof); empty for the assistants
  EntryFormPlaces places;
};
[[nodiscard]] const CategoryWindowLook& WindowLookOf(CategoryKey key);

// The sizes every entry window shares.
inline constexpr QSize kSelectorSize{257, 21};
inline constexpr QSize kTurnsSize{33, 21};
inline constexpr QSize kResetSize{81, 25};
inline constexpr QSize kSiguienteSize{129, 33};
inline constexpr QSize kSalvarSalirSize{241, 33};
inline constexpr QSize kProgressBarSize{240, 17};
inline constexpr QSize kDistribSize{170, 33};

}  // namespace tarvelo
