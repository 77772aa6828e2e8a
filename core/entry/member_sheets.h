#pragma once

// One workbook per staff member, to ask each for their preferences: the member fills in
// their own row, choosing courses from lists, and sends the file back; the replies are read
// back with the import (entry/bulk_entry.h), a whole folder at once.
//
// Each workbook's first sheet, «Preferencias», holds the export's header and the member's
// row as saved; it is protected without a password and only the answer cells (turns,
// options, optativa) can be changed, each option cell choosing among the category's courses
// (lists on the hidden sheet «Materias»). The sheet «Instrucciones» says what to fill in
// and how to send it back.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/category_profile.h"
#include "data/result.h"

namespace tarvelo {

inline constexpr std::string_view kInstructionsSheetName = "Instrucciones";

// The member's name as a file name: the characters that a file name cannot hold on
// Windows (\ / : * ? " < > | and control characters) as "_", trailing dots and blanks
// dropped, a name Windows reserves (CON, NUL, COM1, …) with "_" after it.
[[nodiscard]] std::string MemberFileName(std::string_view utf8Name);

struct MemberSheetFile {
  std::string member;  // UTF-8
  std::filesystem::path file;
};

struct KeptFile {
  std::filesystem::path file;
  std::string reason;  // why it was not replaced
};

struct MemberSheets {
  std::vector<MemberSheetFile> written;   // new files, in list order
  std::vector<MemberSheetFile> replaced;  // this program's own sheets for the same member, written again
  std::vector<KeptFile> kept;             // files left as they were: the member got none
  bool nothingSaved = false;              // the flag says nothing is saved: every row is empty
  std::vector<std::string> notices;       // what the clerk must know about the saved data
};

// Writes into `folder` (made when missing, its parent must exist) one .xlsx per member of
// the category's list. A file already there is replaced only when it is this program's own
// sheet for the same member whose answers are what is saved; any other is kept and said
// (KeptFile), and so is one whose answers differ from the saved data, so that a reply
// saved in the same folder is never lost. The files are written together at the end.
// Errors: a list, the flag file or the store that cannot be read, the folder that cannot
// be made, a file that cannot be written.
[[nodiscard]] Result<MemberSheets> WriteMemberSheets(const CategoryProfile& profile,
                                                     const std::filesystem::path& appFolder,
                                                     const std::filesystem::path& folder);

// "Distribución de Profesores: 25 planillas en <folder> (23 nuevas, 2 reemplazadas)." then
// the files kept with their reasons and, when nothing is saved, that every row is empty.
[[nodiscard]] std::string MemberSheetsSummary(const CategoryProfile& profile, const MemberSheets& sheets,
                                              std::string_view folderLabel);

}  // namespace tarvelo
