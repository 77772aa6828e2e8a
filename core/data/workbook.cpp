#include "data/workbook.h"

#include <array>

namespace tarvelo {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string_view WorkbookFormatName(WorkbookFormat format) {
  return format == WorkbookFormat::Xlsx ? ".xlsx" : ".ods";
}

bool LooksLikeZip(std::string_view bytes) {
  // A member's local header, or the end record of an empty archive.
  return StartsWith(bytes, "PK\x03\x04") || StartsWith(bytes, "PK\x05\x06");
}

std::optional<std::string> KnownNonSheetKind(std::string_view bytes) {
  struct Signature {
    std::string_view start;
    std::string_view kind;
  };
  // Compound documents hold Excel 97-2003's workbooks (and Word's and PowerPoint's old
  // documents, which a clerk names as sheets less often).
  static constexpr std::array<Signature, 9> kSignatures = {{
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "un libro de Excel 97-2003 (.xls)"},
      {"%PDF", "un documento PDF"},
      {"\x89PNG", "una imagen PNG"},
      {"\xFF\xD8\xFF", "una imagen JPEG"},
      {"GIF8", "una imagen GIF"},
      {"\x1F\x8B", "un archivo comprimido con gzip"},
      {"Rar!", "un archivo comprimido RAR"},
      {"7z\xBC\xAF\x27\x1C", "un archivo comprimido 7-Zip"},
      {"{\\rtf", "un documento RTF"},
  }};
  const auto compound = kSignatures.front().start;
  if (StartsWith(bytes, compound)) {
    // A compound document names its streams in UTF-16: Excel keeps a workbook saved with a
    // password in one, and Word its documents.
    const auto holds = [bytes](std::string_view name) {
      std::string wide;
      for (const char c : name) wide += std::string{c, '\0'};
      return bytes.find(wide) != std::string_view::npos;
    };
    if (holds("EncryptedPackage")) {
      return "un libro protegido con contraseña (quítele la contraseña en Excel, en Archivo › Información › "
             "Proteger libro)";
    }
    if (holds("WordDocument")) return "un documento de Word 97-2003 (.doc)";
  }
  for (const auto& signature : kSignatures) {
    if (StartsWith(bytes, signature.start)) return std::string(signature.kind);
  }
  return std::nullopt;
}

std::string TooLargeReason() {
  return "ocupa más de 50 MB, y una planilla de docentes ocupa mucho menos: no se lee (" +
         std::string(kSaveAsSheet) + " sin lo que le sobra)";
}

std::string ColumnLetters(std::size_t index) {
  std::string letters;
  for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

std::string CellName(std::size_t index, int row) { return ColumnLetters(index) + std::to_string(row); }

}  // namespace tarvelo
