#pragma once

// The file operations of the operating system, recording every step and failing the ones a
// test chooses: the N-th step of all, the N-th step of one kind, or every step of one kind
// (optionally only on files whose name contains a text). A failing write first writes half
// of its bytes, as a full disk does; a failing close still closes the file.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "data/file_system.h"

namespace tarvelo::testing {

enum class FileStep { Read, Create, Write, Flush, Close, Rename, Remove, CreateFolder, Link };

// "read", "create", ... for test traces.
[[nodiscard]] const char* FileStepName(FileStep step);

struct FileStepRecord {
  FileStep step;
  std::filesystem::path file;  // the file read or created (a temporary), the rename's target, ...
};

class FaultyFileOps final : public FileOps {
 public:
  // Records only; fails nothing until told to.
  FaultyFileOps() = default;

  // Fails the `nth` (1-based) step of every kind, counted together.
  FaultyFileOps& failNthStep(int nth, std::errc error);
  // Fails the `nth` (1-based) step of kind `step`; 0 fails every one of them.
  FaultyFileOps& failNthOf(FileStep step, int nth, std::errc error);
  // Restricts the faults to files whose path contains `text`.
  FaultyFileOps& onlyFilesContaining(std::string text);
  // Every hard link fails, as on a file system without them (not counted as a fault).
  FaultyFileOps& withoutLinks();
  // Flushes and folder syncs still count (and fail or crash where told) but do not wait for
  // the disk: for tests that stop a process or fail a step, where only the order of the
  // steps matters, never a power cut.
  FaultyFileOps& withoutDiskSyncs();
  // Runs `crash` (which does not return: it ends the process) just before the `nth`
  // (1-based) moment at which a crash could leave the disk half-changed: a rename, a flush
  // of a file or a folder, a link. Counted together; `crashPoints()` says how many passed.
  FaultyFileOps& crashBefore(int nth, std::function<void()> crash);
  [[nodiscard]] int crashPoints() const { return m_crashPoints; }

  [[nodiscard]] const std::vector<FileStepRecord>& steps() const { return m_steps; }
  // The file that step `index` (0-based) was working towards: a temporary's rename target
  // once it reached its rename, the file itself otherwise.
  [[nodiscard]] std::filesystem::path targetOf(std::size_t index) const;
  [[nodiscard]] int failures() const { return m_failures; }

  std::error_code readAll(const std::filesystem::path& file, std::string& bytes) override;
  std::error_code createNew(const std::filesystem::path& file, std::unique_ptr<OutputFile>& out) override;
  std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  std::error_code renameNoReplace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) override;
  std::error_code remove(const std::filesystem::path& file) override;
  void syncFolder(const std::filesystem::path& folder) override;
  std::error_code createFolder(const std::filesystem::path& folder) override;
  std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to) override;

 private:
  class File;

  // Records the step; true when it is to fail.
  bool fails(FileStep step, const std::filesystem::path& file);
  // Counts a crash point and crashes there when told to.
  void crashPoint();

  std::optional<FileStep> m_step;  // nullopt: steps of every kind count
  int m_nth = -1;                  // -1: no fault; 0: every matching step
  std::errc m_error = std::errc::io_error;
  std::string m_onlyContaining;
  std::vector<FileStepRecord> m_steps;
  std::map<FileStep, int> m_counts;
  int m_allCount = 0;
  int m_failures = 0;
  bool m_withoutLinks = false;
  bool m_withoutDiskSyncs = false;
  int m_crashAt = 0;  // 0: never
  int m_crashPoints = 0;
  std::function<void()> m_crash;
  std::map<std::filesystem::path, std::filesystem::path> m_temporaryTarget;
};

}  // namespace tarvelo::testing
