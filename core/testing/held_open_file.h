#pragma once

// Windows only: keeps a file open the way a spreadsheet or a text editor keeps the file it
// shows (others may read it, nobody may write, rename or delete it) for the object's life.

#ifdef _WIN32

#include <filesystem>

namespace tarvelo::testing {

class HeldOpenFile {
 public:
  // \pre `file` exists
  explicit HeldOpenFile(const std::filesystem::path& file);
  ~HeldOpenFile();
  HeldOpenFile(const HeldOpenFile&) = delete;
  HeldOpenFile& operator=(const HeldOpenFile&) = delete;

 private:
  void* m_handle;
};

}  // namespace tarvelo::testing

#endif
