#include "platform.h"

#include <cstdio>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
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

}  // namespace

std::optional<fs::path> ProgramFolder(const char* argv0) {
  if (auto file = SystemProgramFile()) return file->parent_path();
  if (argv0 == nullptr || *argv0 == '\0') return std::nullopt;
  std::error_code error;
  auto absolute = fs::absolute(fs::path(argv0), error);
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
  SetConsoleOutputCP(CP_UTF8);
#endif
}

}  // namespace tarvelo::cli
