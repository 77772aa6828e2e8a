#pragma once

// An option that takes a whole number within bounds (--turnos N): anything else is refused
// while the command line is read, with a message that names the option, what it expects
// and what was typed («--turnos espera un número entero de 1 a 32767: «dos»»).

#include <CLI/CLI.hpp>
#include <charconv>
#include <string>

#include "data/wording.h"

namespace tarvelo::cli {

// What the option expects, as the end of the sentence that starts with its name.
inline std::string WholeNumberExpectation(int min, int max) {
  return "espera un número entero de " + std::to_string(min) + " a " + std::to_string(max);
}

// CLI11 runs a validator on the typed text before converting it: its message reaches the
// user as «OPTION MESSAGE» (main.cpp turns CLI11's «OPTION: MESSAGE» into it).
inline CLI::Validator WholeNumber(int min, int max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        int value = 0;
        const auto* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (error == std::errc() && stop == end && value >= min && value <= max) return {};
        return WholeNumberExpectation(min, max) + ": " + QuotedUtf8(text);
      },
      "");
}

}  // namespace tarvelo::cli
