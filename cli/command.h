#pragma once

// What every tarvelo-cli command shares: the exit statuses, the invocation a command runs
// with, and the interface each command implements in its own source file. main.cpp lists
// the commands (commands.h) and adds the arguments they all take: CATEGORY and --carpeta.

#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

#include "data/category_profile.h"
#include "data/result.h"

namespace CLI {
class App;
}

namespace tarvelo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitDataError = 1;  // a problem in the data files, or a file that cannot be written
inline constexpr int kExitUsage = 2;      // the command line itself is wrong

// One run of a command, after its arguments were parsed.
struct Invocation {
  const CategoryProfile& profile;
  std::filesystem::path folder;  // the data folder
  std::ostream& out;             // the command's results
  std::ostream& err;             // errors, and progress when showProgress
  bool showProgress;             // standard error is a terminal
};

// Says on standard error why the command cannot go on; returns kExitDataError.
inline int Fail(const Invocation& invocation, const Error& error) {
  invocation.err << error.message() << "\n";
  return kExitDataError;
}

class Command {
 public:
  virtual ~Command() = default;
  // Adds the command's own arguments and options; CATEGORY and --carpeta are already there.
  virtual void addArguments(CLI::App& command) = 0;
  // Runs once the arguments are parsed; returns the exit status.
  [[nodiscard]] virtual int run(const Invocation& invocation) = 0;
};

}  // namespace tarvelo::cli
