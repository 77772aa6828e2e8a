#pragma once

// Runs the built tarvelo-cli as a separate process, the way a clerk or a script does, and
// gives back its exit status and everything it printed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output, as bytes
  std::string err;  // standard error, as bytes
};

// The built tarvelo-cli, or the program named by $TARVELO_CLI_UNDER_TEST.
[[nodiscard]] std::filesystem::path CliProgram();

// `program` with `arguments`, standard input empty, standard error not a terminal.
[[nodiscard]] RunResult RunProgram(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments);

// The built tarvelo-cli with `arguments`, as RunProgram.
[[nodiscard]] RunResult RunCli(const std::vector<std::string>& arguments);

// Copies the sample department (examples/) into `folder`, which must exist.
void CopySampleDepartment(const std::filesystem::path& folder);

// A copy of the sample department, and a folder outside it for the sheets a test reads or
// writes.
struct SampleWithSheets {
  SampleWithSheets() { CopySampleDepartment(data.path()); }
  [[nodiscard]] std::string folder() const { return data.path().string(); }
  [[nodiscard]] std::string sheet(const char* name) const { return (sheets.path() / name).string(); }

  tarvelo::testing::TempFolder data;
  tarvelo::testing::TempFolder sheets;
};

// Replaces line `number` (1-based) of a CR LF text file by `bytes`, or removes it when
// `bytes` is nullopt. \pre the file has that line
void ReplaceLine(const std::filesystem::path& file, int number, std::optional<std::string_view> bytes);

// Reference outputs checked in under cli/tests/data/.
[[nodiscard]] std::filesystem::path ExpectedDataFolder();

// `text` with every `from` replaced by `to` (to write temporary paths as a fixed word).
[[nodiscard]] std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// `expected` with the separators of each path that starts at the placeholder "<carpeta>"
// made the platform's own: "<carpeta>/DatosAux/PrefProf.txt" stays so on Linux and is
// "<carpeta>\\DatosAux\\PrefProf.txt" on Windows. A path ends at a space, ':', ',' or '»'.
[[nodiscard]] std::string NativePaths(std::string expected);
[[nodiscard]] std::vector<std::string> NativePaths(std::vector<std::string> expected);

// Every regular file under `folder`, as paths relative to it, with their bytes.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> FolderContents(
    const std::filesystem::path& folder);

}  // namespace tarvelo::cli::testing
