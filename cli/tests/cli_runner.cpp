#include "cli_runner.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "testing/temp_folder.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
int ExitCode(int status) { return status; }
#else
// Single quotes keep every byte for the shell; a quote inside is closed, escaped, reopened.
std::string Quoted(const std::string& text) { return "'" + ReplaceAll(text, "'", "'\\''") + "'"; }
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
#endif

}  // namespace

fs::path CliProgram() {
  // The packaging test runs these tests again on an installed or unpacked copy.
  if (const char* other = std::getenv("TARVELO_CLI_UNDER_TEST"); other != nullptr && *other != '\0')
    return other;
  return TARVELO_CLI_PATH;
}

RunResult RunCli(const std::vector<std::string>& arguments) { return RunProgram(CliProgram(), arguments); }

RunResult RunProgram(const fs::path& program, const std::vector<std::string>& arguments) {
  const tarvelo::testing::TempFolder capture;
  const auto out = capture.path() / "out";
  const auto err = capture.path() / "err";
  std::string command = Quoted(program.string());
  for (const auto& argument : arguments) command += " " + Quoted(argument);
  command += " <" + Quoted(TARVELO_EMPTY_INPUT) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  RunResult result;
  result.exitCode = ExitCode(std::system(command.c_str()));
  result.out = tarvelo::testing::ReadFileBytes(out);
  result.err = tarvelo::testing::ReadFileBytes(err);
  return result;
}

void CopySampleDepartment(const fs::path& folder) {
  fs::copy(TARVELO_EXAMPLES_DIR, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void ReplaceLine(const fs::path& file, int number, std::optional<std::string_view> bytes) {
  const auto text = tarvelo::testing::ReadFileBytes(file);
  std::string changed;
  std::size_t start = 0;
  int line = 1;
  bool replaced = false;
  while (start < text.size()) {
    auto end = text.find("\r\n", start);
    end = end == std::string::npos ? text.size() : end + 2;
    if (line == number) {
      if (bytes) changed += std::string(*bytes) + "\r\n";
      replaced = true;
    } else {
      changed += text.substr(start, end - start);
    }
    start = end;
    ++line;
  }
  if (!replaced) throw std::out_of_range("no such line in " + file.string());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << changed;
}

fs::path ExpectedDataFolder() { return TARVELO_CLI_TEST_DATA; }

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::vector<std::pair<std::string, std::string>> FolderContents(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // The history's folders are named by the time of the save; their contents are tested apart.
    if (entry.path().generic_string().find("/Historial/") != std::string::npos) continue;
    files.emplace_back(fs::relative(entry.path(), folder).generic_string(),
                       tarvelo::testing::ReadFileBytes(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tarvelo::cli::testing
