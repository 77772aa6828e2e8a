/*
 * Holds a Windows handle that shares reading only, which makes the system refuse writers, renames
 * and deletion until the destructor closes it.
 */
#include "testing/held_open_file.h"

#ifdef _WIN32

#include <stdexcept>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvelo::testing {

HeldOpenFile::HeldOpenFile(const std::filesystem::path& file)
    : m_handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr)) {
  // Throwing here means the destructor never runs on an invalid handle.
  if (m_handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + file.string());
}

HeldOpenFile::~HeldOpenFile() { CloseHandle(m_handle); }

}  // namespace tarvelo::testing

#endif
