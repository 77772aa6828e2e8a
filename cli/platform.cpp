#include "platform.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <unistd.h>
#endif
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace tarvelo::cli {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> SystemProgramFile() {
#if defined(_WIN32)
  std::wstring buffer(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  buffer.resize(length);
  return fs::path(buffer);
#elif defined(__APPLE__)
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string buffer(size, '\0');
  if (_NSGetExecutablePath(buffer.data(), &size) != 0) return std::nullopt;
  std::error_code error;
  auto canonical = fs::canonical(buffer.c_str(), error);
  if (error) return std::nullopt;
  return canonical;
#else
  std::error_code error;
  auto target = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return target;
#endif
}

#ifdef _WIN32
std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string utf8(static_cast<std::size_t>(
                       WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                      nullptr);
  return utf8;
}

// The console's output code page before PrepareConsole, 0 while it has not changed it.
std::atomic<UINT> g_consoleCodePage{0};

void RestoreConsoleCodePage() {
  if (const UINT previous = g_consoleCodePage.exchange(0); previous != 0) SetConsoleOutputCP(previous);
}

std::atomic<void (*)()> g_requestStop{nullptr};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: {
      // The C runtime turns these into SIGINT. Where nothing handles it the program ends at
      // once: the console gets its code page back first.
      const auto handler = std::signal(SIGINT, SIG_DFL);
      std::signal(SIGINT, handler);
      if (handler == SIG_DFL) RestoreConsoleCodePage();
      return FALSE;
    }
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (auto* requestStop = g_requestStop.load()) {
        requestStop();
        // Returning would end the program now. It ends by itself once the file it is
        // writing is complete (or the system ends it after its grace period).
        Sleep(INFINITE);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void InstallConsoleHandler() {
  static const bool installed = SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
  (void)installed;
}

// What the program prints to a console window, written as wide text (WriteConsoleW): the
// console then shows every accent whatever its code page, which the C runtime's byte output
// does not everywhere (wine's console among them). Each write goes out at once, as the C
// runtime's unbuffered console output did, except the start of a character whose other bytes
// are still to come.
class WideConsoleBuffer final : public std::streambuf {
 public:
  explicit WideConsoleBuffer(HANDLE console) : m_console(console) {
    setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
  }

 protected:
  int_type overflow(int_type c) override {
    if (!WriteOut()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (pptr() == epptr()) return traits_type::eof();  // only a broken sequence fills the buffer
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const std::streamsize put = std::streambuf::xsputn(text, count);
    return WriteOut() ? put : 0;
  }
  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  // How many of the buffered bytes end with a whole UTF-8 character.
  std::size_t WholeCharacters() const {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    std::size_t start = size;
    while (start > 0 && size - start < 4 && (static_cast<unsigned char>(m_bytes[start - 1]) & 0xC0) == 0x80)
      --start;
    if (start == 0) return size;
    const auto lead = static_cast<unsigned char>(m_bytes[start - 1]);
    const std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 1;
    return size - (start - 1) < length ? start - 1 : size;
  }

  bool WriteOut() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t whole = WholeCharacters();
    bool written = true;
    if (whole > 0) {
      const int wideSize =
          MultiByteToWideChar(CP_UTF8, 0, m_bytes.data(), static_cast<int>(whole), nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, m_bytes.data(), static_cast<int>(whole), wide.data(), wideSize);
      for (std::size_t done = 0; done < wide.size() && written;) {
        DWORD count = 0;
        written = WriteConsoleW(m_console, wide.data() + done, static_cast<DWORD>(wide.size() - done), &count,
                                nullptr) != 0 &&
                  count > 0;
        done += count;
      }
    }
    std::memmove(m_bytes.data(), m_bytes.data() + whole, size - whole);
    setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
    pbump(static_cast<int>(size - whole));
    return written;
  }

  HANDLE m_console;
  std::array<char, 4096> m_bytes{};
};

// Points `stream` at the console when `which` (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) is one;
// a file or a pipe keeps the program's UTF-8 bytes as they are.
void WriteWideWhereConsole(std::ostream& stream, DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) == 0) return;
  stream.flush();
  // Never freed: the standard streams are flushed after every static object is gone.
  stream.rdbuf(new WideConsoleBuffer(handle));
}
#endif

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
    LocalFree(wide);
    if (count == argc) return arguments;
  }
#endif
  return {argv, argv + argc};
}

fs::path PathFromUtf8(std::string_view text) {
#ifdef _WIN32
  return fs::path(std::u8string(text.begin(), text.end()));
#else
  return fs::path(text);
#endif
}

std::optional<fs::path> ProgramFolder(const char* argv0) {
  if (auto file = SystemProgramFile()) return file->parent_path();
  if (argv0 == nullptr || *argv0 == '\0') return std::nullopt;
  std::error_code error;
  auto absolute = fs::absolute(PathFromUtf8(argv0), error);
  if (error) return std::nullopt;
  return absolute.parent_path();
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

void PrepareConsole() {
#ifdef _WIN32
  WriteWideWhereConsole(std::cout, STD_OUTPUT_HANDLE);
  WriteWideWhereConsole(std::cerr, STD_ERROR_HANDLE);
  const UINT previous = GetConsoleOutputCP();
  if (previous == 0 || previous == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8))
    return;  // no console, or no change
  g_consoleCodePage.store(previous);
  std::atexit(RestoreConsoleCodePage);
  InstallConsoleHandler();
#endif
}

#ifdef _WIN32
ConsoleCloseStops::ConsoleCloseStops(void (*requestStop)()) {
  g_requestStop.store(requestStop);
  InstallConsoleHandler();
}
ConsoleCloseStops::~ConsoleCloseStops() { g_requestStop.store(nullptr); }
#else
ConsoleCloseStops::ConsoleCloseStops(void (*)()) {}
ConsoleCloseStops::~ConsoleCloseStops() = default;
#endif

}  // namespace tarvelo::cli
