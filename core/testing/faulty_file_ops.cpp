/*
 * Wraps the real file operations so that a test can make chosen steps fail or end the process at a
 * chosen moment. Operations on paths and on open files go through fails(), which records the step
 * and decides its outcome; if it does not fail, the real operation runs. Crash points are counted
 * separately, ahead of that decision. Files opened here report back to the same object, so their
 * steps share its counters.
 */
#include "testing/faulty_file_ops.h"

namespace tarvelo::testing {

namespace fs = std::filesystem;

const char* FileStepName(FileStep step) {
  // Indexed by the enum's value, so the order must match FileStep.
  static const char* const kNames[] = {"read",   "create", "write", "flush", "close",
                                       "rename", "remove", "mkdir", "link"};
  return kNames[static_cast<int>(step)];
}

// Holds a reference to its owner, which must outlive every file it opened.
class FaultyFileOps::File final : public OutputFile {
 public:
  File(FaultyFileOps& owner, fs::path path, std::unique_ptr<OutputFile> real)
      : m_owner(owner), m_path(std::move(path)), m_real(std::move(real)) {}
  std::error_code write(std::string_view bytes) override {
    if (m_owner.fails(FileStep::Write, m_path)) {
      (void)m_real->write(bytes.substr(0, bytes.size() / 2));
      return std::make_error_code(m_owner.m_error);
    }
    return m_real->write(bytes);
  }
  std::error_code flush() override {
    m_owner.crashPoint();
    if (m_owner.fails(FileStep::Flush, m_path)) return std::make_error_code(m_owner.m_error);
    return m_owner.m_withoutDiskSyncs ? std::error_code() : m_real->flush();
  }
  std::error_code close() override {
    // The real close runs before the fault is decided, so an injected failure leaves no handle
    // open.
    auto error = m_real->close();
    return m_owner.fails(FileStep::Close, m_path) ? std::make_error_code(m_owner.m_error) : error;
  }

 private:
  FaultyFileOps& m_owner;
  fs::path m_path;
  std::unique_ptr<OutputFile> m_real;
};

FaultyFileOps& FaultyFileOps::failNthStep(int nth, std::errc error) {
  m_step.reset();
  m_nth = nth;
  m_error = error;
  return *this;
}

FaultyFileOps& FaultyFileOps::failNthOf(FileStep step, int nth, std::errc error) {
  m_step = step;
  m_nth = nth;
  m_error = error;
  return *this;
}

FaultyFileOps& FaultyFileOps::onlyFilesContaining(std::string text) {
  m_onlyContaining = std::move(text);
  return *this;
}

fs::path FaultyFileOps::targetOf(std::size_t index) const {
  const auto& file = m_steps[index].file;
  const auto found = m_temporaryTarget.find(file);
  return found == m_temporaryTarget.end() ? file : found->second;
}

bool FaultyFileOps::fails(FileStep step, const fs::path& file) {
  // Recorded before any filter, so steps() also lists steps that cannot fail. The targetOf() call
  // below relies on this entry being the last.
  m_steps.push_back({step, file});
  if (m_nth < 0) return false;
  // A temporary matches by its target's name only once its rename has been attempted; until then
  // its own path must contain the text.
  if (!m_onlyContaining.empty() && file.string().find(m_onlyContaining) == std::string::npos &&
      targetOf(m_steps.size() - 1).string().find(m_onlyContaining) == std::string::npos) {
    return false;
  }
  // Only steps that pass the filters are counted. With failNthOf(Write, 2), the first matching
  // write gets count 1 and passes, the second fails and the third passes again.
  int count = 0;
  if (m_step) {
    if (*m_step != step) return false;
    count = ++m_counts[step];
  } else {
    count = ++m_allCount;
  }
  const bool failing = m_nth == 0 || count == m_nth;
  if (failing) ++m_failures;
  return failing;
}

std::error_code FaultyFileOps::readAll(const fs::path& file, std::string& bytes) {
  if (fails(FileStep::Read, file)) return std::make_error_code(m_error);
  return RealFileOps().readAll(file, bytes);
}

std::error_code FaultyFileOps::createNew(const fs::path& file, std::unique_ptr<OutputFile>& out) {
  if (fails(FileStep::Create, file)) return std::make_error_code(m_error);
  std::unique_ptr<OutputFile> real;
  if (auto error = RealFileOps().createNew(file, real)) return error;
  out = std::make_unique<File>(*this, file, std::move(real));
  return {};
}

std::error_code FaultyFileOps::rename(const fs::path& from, const fs::path& to) {
  crashPoint();
  // Noted before the fault is decided, so targetOf() resolves the temporary even when the rename
  // fails.
  m_temporaryTarget[from] = to;
  if (fails(FileStep::Rename, to)) return std::make_error_code(m_error);
  return RealFileOps().rename(from, to);
}

std::error_code FaultyFileOps::renameNoReplace(const fs::path& from, const fs::path& to) {
  crashPoint();
  m_temporaryTarget[from] = to;
  if (fails(FileStep::Rename, to)) return std::make_error_code(m_error);
  return RealFileOps().renameNoReplace(from, to);
}

std::error_code FaultyFileOps::remove(const fs::path& file) {
  if (fails(FileStep::Remove, file)) return std::make_error_code(m_error);
  return RealFileOps().remove(file);
}

void FaultyFileOps::syncFolder(const fs::path& folder) {
  crashPoint();
  // A folder sync is a crash point but not a recorded step, and it has no error to return.
  if (!m_withoutDiskSyncs) RealFileOps().syncFolder(folder);
}

FaultyFileOps& FaultyFileOps::withoutDiskSyncs() {
  m_withoutDiskSyncs = true;
  return *this;
}

std::error_code FaultyFileOps::link(const fs::path& from, const fs::path& to) {
  crashPoint();
  // Returns before fails(), so the refused link is neither recorded nor counted, though its crash
  // point is.
  if (m_withoutLinks) return std::make_error_code(std::errc::operation_not_supported);
  if (fails(FileStep::Link, to)) return std::make_error_code(m_error);
  return RealFileOps().link(from, to);
}

FaultyFileOps& FaultyFileOps::withoutLinks() {
  m_withoutLinks = true;
  return *this;
}

FaultyFileOps& FaultyFileOps::crashBefore(int nth, std::function<void()> crash) {
  m_crashAt = nth;
  m_crash = std::move(crash);
  return *this;
}

void FaultyFileOps::crashPoint() {
  // Counted even when no crash is set, so a first run can tell how many points there are to try.
  ++m_crashPoints;
  if (m_crashAt > 0 && m_crashPoints == m_crashAt && m_crash) m_crash();
}

std::error_code FaultyFileOps::createFolder(const fs::path& folder) {
  if (fails(FileStep::CreateFolder, folder)) return std::make_error_code(m_error);
  return RealFileOps().createFolder(folder);
}

}  // namespace tarvelo::testing
