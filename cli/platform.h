#pragma once

// The few things the command line needs from the operating system and that standard C++
// does not offer. Everything platform-specific of tarvelo-cli lives behind these functions.

#include <filesystem>
#include <optional>

namespace tarvelo::cli {

// The folder that holds the running program file, the data folder when none is given.
// `argv0` is the fallback where the system cannot name the program file. nullopt when
// neither works.
[[nodiscard]] std::optional<std::filesystem::path> ProgramFolder(const char* argv0);

// True when standard error is shown on a terminal (progress is drawn only then).
[[nodiscard]] bool StandardErrorIsTerminal();

// Makes the console show the UTF-8 that the program prints (a no-op where it already does).
void PrepareConsole();

}  // namespace tarvelo::cli
