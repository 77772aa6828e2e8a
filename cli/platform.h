#pragma once

// The few things the command line needs from the operating system and that standard C++
// does not offer. Everything platform-specific of tarvelo-cli lives behind these functions.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::cli {

// The folder that holds the running program file, the data folder when none is given.
// `argv0` is the fallback where the system cannot name the program file. nullopt when
// neither works.
[[nodiscard]] std::optional<std::filesystem::path> ProgramFolder(const char* argv0);

// True when standard error is shown on a terminal (progress is drawn only then).
[[nodiscard]] bool StandardErrorIsTerminal();

// The program's arguments as UTF-8, `argv[0]` first. On Windows they are read from the
// wide command line: `argv` is in the ANSI code page there, which loses every name it
// cannot spell ("Ávila Damián" survives, a Polish or Greek name does not). Elsewhere the
// arguments are the bytes the terminal sent, `argv` as it is.
[[nodiscard]] std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The path named by `text`, an argument in UTF-8.
[[nodiscard]] std::filesystem::path PathFromUtf8(std::string_view text);

// Makes the console show the UTF-8 that the program prints (a no-op where it already does).
// The console's own code page is put back when the program ends, also when Ctrl+C ends it,
// so that the window the clerk typed the command in shows their other programs as before.
void PrepareConsole();

// While an object of this class lives, closing the console window, logging off and
// shutting the system down (Windows) call `requestStop`, as Ctrl+C does, and the program is
// given the time to finish the file it is writing and end by itself (the system waits a few
// seconds). Elsewhere these arrive as SIGHUP or SIGTERM and this does nothing.
class ConsoleCloseStops {
 public:
  explicit ConsoleCloseStops(void (*requestStop)());
  ~ConsoleCloseStops();
  ConsoleCloseStops(const ConsoleCloseStops&) = delete;
  ConsoleCloseStops& operator=(const ConsoleCloseStops&) = delete;
};

}  // namespace tarvelo::cli
