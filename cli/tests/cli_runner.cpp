/*
 * Starts a program as a child process, waits for it to end and returns its exit status and
 * captured output, and prepares and compares the files such a run works on. RunCli picks the
 * program and passes it to RunProgram, which gives the platform's Run two capture files and reads
 * them back once the child has finished. Run has one version for Windows and one for POSIX, with
 * the same contract: standard input comes from a fixed file, each output stream goes to its own
 * file, and -1 stands for a run with no exit status. The remaining functions edit, list or
 * normalise text and folders, so that one set of expected results serves both platforms.
 */
#include "cli_runner.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "testing/temp_folder.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// The first call only measures and the second fills the string. The explicit length keeps a
// terminating null out of the count. Empty text returns early because MultiByteToWideChar rejects
// a length of zero.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
                    L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// One argument as the C runtime's command-line parser reads it back: in double quotes,
// with the backslashes before a quote (or before the closing quote) doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
  // An empty argument must still be quoted, or it would vanish from the command line. Backslashes
  // alone need no quotes, as they are literal unless a quote follows.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // A run of backslashes is held back until the next character decides its length: a\"b has one
    // before the quote, so 2 * 1 + 1 = 3 are written, giving "a\\\"b".
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    quoted.push_back(c);
    backslashes = 0;
  }
  quoted.append(2 * backslashes, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

// The TRUE makes the handle inheritable, without which the child could not use it as a standard
// stream.
HANDLE InheritedFile(const fs::path& file, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Started directly (no command interpreter between), so every argument arrives as given.
int Run(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& out,
        const fs::path& err) {
  std::wstring line = QuotedArgument(fs::absolute(program).make_preferred().wstring());
  for (const auto& argument : arguments) line += L" " + QuotedArgument(Wide(argument));
  PROCESS_INFORMATION process{};
  bool started = false;
  {
    // A program gets every inheritable handle open at its start: one start at a time, so that
    // the programs of two threads never hold each other's output files.
    static std::mutex starting;
    const std::lock_guard<std::mutex> one(starting);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = InheritedFile(TARVELO_EMPTY_INPUT, GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = InheritedFile(out, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = InheritedFile(err, GENERIC_WRITE, CREATE_ALWAYS);
    // With no application name given, the program is the first item of the line. CreateProcessW
    // may write to that buffer, hence the mutable data().
    started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                             &process) != 0;
    // The child has its own copies by now. Closing ours before the lock is released keeps the next
    // child from inheriting them.
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(handle);
  }
  DWORD exitCode = static_cast<DWORD>(-1);
  if (started) {
    // The exit code is final only after the wait, and RunProgram relies on the output files being
    // complete when Run returns.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return static_cast<int>(exitCode);
}
#else
// Single quotes keep every byte for the shell; a quote inside is closed, escaped, reopened.
std::string Quoted(const std::string& text) { return "'" + ReplaceAll(text, "'", "'\\''") + "'"; }

int Run(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& out,
        const fs::path& err) {
  std::string command = Quoted(program.string());
  for (const auto& argument : arguments) command += " " + Quoted(argument);
  command += " <" + Quoted(TARVELO_EMPTY_INPUT) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only after a normal exit. The status is the shell's, so a program it
  // cannot find gives 127 here rather than -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

// The variable is read at each call, and an empty value counts as unset.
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
  RunResult result;
  result.exitCode = Run(program, arguments, out, err);
  result.out = tarvelo::testing::ReadFileBytes(out);
  result.err = tarvelo::testing::ReadFileBytes(err);
#ifdef _WIN32
  // The console streams are in text mode there: every line ends in CR LF.
  result.out = ReplaceAll(std::move(result.out), "\r\n", "\n");
  result.err = ReplaceAll(std::move(result.err), "\r\n", "\n");
#endif
  return result;
}

// Files of the same name are overwritten and others already in the folder stay, so a second copy
// into it succeeds.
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
    // The end includes the CR LF, so kept lines are copied byte for byte. A last line without one
    // runs to the end of the text, but gains a CR LF if it is replaced.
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
  // An empty pattern is found at every position, so the loop would not end.
  if (from.empty()) return text;
  // The search resumes after the inserted text, so replacing "a" by "aa" ends and does not match
  // its own output.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string NativePaths(std::string expected) {
  constexpr std::string_view kPlaceholder = "<carpeta>";
  const char separator = static_cast<char>(fs::path::preferred_separator);
  for (auto at = expected.find(kPlaceholder); at != std::string::npos; at = expected.find(kPlaceholder, at)) {
    at += kPlaceholder.size();
    // Only slashes inside the path change: in "<carpeta>/a/b.txt: c/d" the loop stops at the colon
    // and c/d keeps its slash. The closing » is two bytes in UTF-8, so it needs a comparison of
    // its own.
    for (; at < expected.size() && std::string_view(" \n:,").find(expected[at]) == std::string_view::npos &&
           expected.compare(at, 2, "\xC2\xBB") != 0;
         ++at) {
      if (expected[at] == '/') expected[at] = separator;
    }
  }
  return expected;
}

std::vector<std::string> NativePaths(std::vector<std::string> expected) {
  for (auto& text : expected) text = NativePaths(std::move(text));
  return expected;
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
  // Directory iteration has no specified order; sorting by relative path lets two listings be
  // compared directly. Empty folders leave no trace in them.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tarvelo::cli::testing
