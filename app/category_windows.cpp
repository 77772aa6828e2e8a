/*
 * Keeps one fixed table of names and pixel places for the three entry windows and hands out a row
 * of it by category. The table is static and constant, so the reference given back stays valid
 * until the program ends and callers need no copy. The key's numeric value is the row number,
 * which ties the order of the rows to the order of the enumerators.
 */
#include "category_windows.h"

#include <array>

namespace tarvelo {

const CategoryWindowLook& WindowLookOf(CategoryKey key) {
  // In the order of CategoryKey: Prof, JtpAy1, AySeg.
  static const std::array<CategoryWindowLook, 3> kLooks = {{
      {.menuOption = "Option1",
       .entryWindow = "Form2",
       .clientSize = {600, 643},
       .staffSelector = "Combo6",
       .optionalSelector = "Combo1",
       .places = {.frame = {112, 24, 385, 57},
                  .reset = {80, 112},
                  .resetLabel = {200, 104},
                  .staff = {264, 192},
                  .turns = {264, 224},
                  .options = {{264, 256}, {264, 296}, {264, 336}, {264, 376}},
                  .optional = {264, 424},
                  .siguiente = {376, 464},
                  .salvarSalir = {312, 528},
                  .progressBar = {56, 592},
                  .distrib = {344, 584}}},
      {.menuOption = "Option2",
       .entryWindow = "Form3",
       .clientSize = {600, 635},
       .staffSelector = "Combo1",
       .optionalSelector = {},
       .places = {.frame = {32, 16, 545, 65},
                  .reset = {72, 112},
                  .resetLabel = {184, 104},
                  .staff = {216, 176},
                  .turns = {216, 216},
                  .options = {{216, 248}, {216, 288}, {216, 328}, {216, 368}},
                  .optional = {},
                  .siguiente = {400, 416},
                  .salvarSalir = {328, 488},
                  .progressBar = {56, 568},
                  .distrib = {352, 560}}},
      {.menuOption = "Option3",
       .entryWindow = "Form4",
       .clientSize = {600, 635},
       .staffSelector = "Combo1",
       .optionalSelector = {},
       .places = {.frame = {48, 16, 513, 65},
                  .reset = {80, 120},
                  .resetLabel = {192, 112},
                  .staff = {224, 200},
                  .turns = {224, 232},
                  .options = {{224, 264}, {224, 304}, {224, 344}, {224, 384}},
                  .optional = {},
                  .siguiente = {376, 440},
                  .salvarSalir = {304, 504},
                  .progressBar = {48, 576},
                  .distrib = {336, 568}}},
  }};
  // A key with the value 1 gives the second row, the one with "Option2" and "Form3". at() checks
  // the range, so a key without a row throws std::out_of_range instead of reading past the table;
  // a new category needs its row at the same position as its enumerator.
  return kLooks.at(static_cast<std::size_t>(key));
}

}  // namespace tarvelo
