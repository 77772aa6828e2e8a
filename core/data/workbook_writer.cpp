#include "data/workbook_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <system_error>

#include "data/data_paths.h"
#include "data/file_system.h"
#include "data/workbook.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

constexpr double kNarrowest = 8;
constexpr double kWidest = 60;

// Characters, not bytes: what a column's width is measured in.
std::size_t CharacterCount(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsWholeNumber(const std::string& text) {
  return !text.empty() && text.size() < 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A temporary file's name no other writer takes: the library writes a path, not memory.
fs::path TemporaryWorkbook() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  return fs::temp_directory_path() /
         ("tarvelo-" + std::to_string(random()) + "-" + std::to_string(counter++) + ".xlsx");
}

class Workbook {
 public:
  Workbook(const std::string& fileName, const std::string& temporaryFolder,
           const std::vector<SheetToWrite>& sheets)
      : m_folder(temporaryFolder), m_all(sheets) {
    lxw_workbook_options options{};
    options.tmpdir = m_folder.data();
    m_book = workbook_new_opt(fileName.c_str(), &options);
    if (!m_book) return;
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
    m_open = workbook_add_format(m_book);
    format_set_unlocked(m_open);
    m_wrapped = workbook_add_format(m_book);
    format_set_text_wrap(m_wrapped);
    format_set_align(m_wrapped, LXW_ALIGN_VERTICAL_TOP);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  ~Workbook() {
    if (m_book) workbook_close(m_book);  // only after a failure: close() took it otherwise
  }

  [[nodiscard]] bool created() const { return m_book != nullptr; }

  lxw_error add(const SheetToWrite& sheet) {
    lxw_worksheet* page = workbook_add_worksheet(m_book, sheet.name.c_str());
    if (!page) return LXW_ERROR_PARAMETER_VALIDATION;
    std::vector<std::size_t> widths;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      const auto& row = sheet.rows[r];
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (widths.size() <= c) widths.resize(c + 1, 0);
        widths[c] = std::max(widths[c], CharacterCount(row[c]));
        if (const auto written = write(*page, sheet, r, c, row[c]); written != LXW_NO_ERROR) return written;
      }
      // The open cells of a row that has fewer texts than columns are open all the same.
      if (sheet.protectedSheet && r > 0) {
        for (const auto column : sheet.openColumns) {
          if (column >= row.size()) worksheet_write_blank(page, row_t(r), col_t(column), m_open);
        }
      }
    }
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const double width =
          sheet.fixedWidth.value_or(std::clamp(static_cast<double>(widths[c]) + 2, kNarrowest, kWidest));
      worksheet_set_column(page, col_t(c), col_t(c), width, sheet.wrapText ? m_wrapped : nullptr);
    }
    if (sheet.headerRow) worksheet_freeze_panes(page, 1, 0);
    for (const auto& list : sheet.lists) {
      if (const auto added = validate(*page, sheet, list); added != LXW_NO_ERROR) return added;
    }
    if (sheet.protectedSheet) worksheet_protect(page, nullptr, nullptr);
    if (sheet.hidden) worksheet_hide(page);
    return LXW_NO_ERROR;
  }

  lxw_error close() {
    const auto closed = workbook_close(m_book);
    m_book = nullptr;
    return closed;
  }

 private:
  static lxw_row_t row_t(std::size_t r) { return static_cast<lxw_row_t>(r); }
  static lxw_col_t col_t(std::size_t c) { return static_cast<lxw_col_t>(c); }

  lxw_error write(lxw_worksheet& page, const SheetToWrite& sheet, std::size_t r, std::size_t c,
                  const std::string& text) {
    lxw_format* format = nullptr;
    if (sheet.headerRow && r == 0) {
      format = m_bold;
    } else if (sheet.protectedSheet &&
               std::find(sheet.openColumns.begin(), sheet.openColumns.end(), c) != sheet.openColumns.end()) {
      format = m_open;
    }
    if (text.empty())
      return format == m_open ? worksheet_write_blank(&page, row_t(r), col_t(c), format) : LXW_NO_ERROR;
    if (IsWholeNumber(text) && !(sheet.headerRow && r == 0))
      return worksheet_write_number(&page, row_t(r), col_t(c), std::stod(text), format);
    return worksheet_write_string(&page, row_t(r), col_t(c), text.c_str(), format);
  }

  lxw_error validate(lxw_worksheet& page, const SheetToWrite& sheet, const ListValidation& list) {
    // The list's sheet may come after this one: the formula names it, whenever it is added.
    const auto source = std::find_if(m_all.begin(), m_all.end(),
                                     [&](const SheetToWrite& other) { return other.name == list.listSheet; });
    if (source == m_all.end()) return LXW_ERROR_PARAMETER_VALIDATION;
    std::size_t last = 0;
    for (std::size_t r = 0; r < source->rows.size(); ++r) {
      const auto& row = source->rows[r];
      if (list.listColumn < row.size() && !row[list.listColumn].empty()) last = r + 1;
    }
    if (last == 0) return LXW_NO_ERROR;  // nothing to choose from: the column is left free
    const auto letters = ColumnLetters(list.listColumn);
    std::string formula =
        "=" + list.listSheet + "!$" + letters + "$1:$" + letters + "$" + std::to_string(last);
    lxw_data_validation validation{};
    validation.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
    validation.value_formula = formula.data();
    validation.ignore_blank = LXW_VALIDATION_ON;
    validation.error_type = LXW_VALIDATION_ERROR_TYPE_STOP;
    std::string title = list.errorTitle;
    std::string message = list.errorMessage;
    if (!title.empty()) validation.error_title = title.data();
    if (!message.empty()) validation.error_message = message.data();
    const auto lastRow = std::max<std::size_t>(sheet.rows.size(), 2) - 1;
    return worksheet_data_validation_range(&page, 1, col_t(list.column), row_t(lastRow), col_t(list.column),
                                           &validation);
  }

  std::string m_folder;
  lxw_workbook* m_book = nullptr;
  lxw_format* m_bold = nullptr;
  lxw_format* m_open = nullptr;
  lxw_format* m_wrapped = nullptr;
  const std::vector<SheetToWrite>& m_all;
};

}  // namespace

bool CanWriteWorkbooks() { return true; }

#if defined(__SANITIZE_ADDRESS__)
#define TARVELO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVELO_LEAK_CHECKED 1
#endif
#endif
#ifdef TARVELO_LEAK_CHECKED
// libxlsxwriter 1.1.4 copies a list validation's formula twice (worksheet.c, as it copies
// the validation) and frees one copy: some twenty bytes per validation written, inside the
// library. The leak checker of a sanitized build, which every program that writes
// workbooks links this with, leaves the library's own leaks out.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libxlsxwriter.so\n"; }
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

Result<std::string> WorkbookBytes(const std::vector<SheetToWrite>& sheets) {
  // The library opens its files by narrow names, which mingw's C library takes in the
  // system's code page: a temporary folder whose name it cannot hold is said, not thrown.
  fs::path file;
  std::string fileName;
  std::string folder;
  try {
    file = TemporaryWorkbook();
    fileName = file.string();
    folder = fs::temp_directory_path().string();
  } catch (const std::exception&) {
    return Error{PathText(file), 0,
                 "no se pudo escribir el libro: la carpeta de archivos temporales no tiene un nombre que la "
                 "biblioteca pueda abrir"};
  }
  const auto failed = [&](lxw_error error) {
    std::error_code ignored;
    fs::remove(file, ignored);
    return Error{PathText(file), 0, std::string("no se pudo escribir el libro: ") + lxw_strerror(error)};
  };
  {
    Workbook book(fileName, folder, sheets);
    if (!book.created()) return failed(LXW_ERROR_CREATING_TMPFILE);
    for (const auto& sheet : sheets) {
      if (const auto added = book.add(sheet); added != LXW_NO_ERROR) return failed(added);
    }
    if (const auto closed = book.close(); closed != LXW_NO_ERROR) return failed(closed);
  }
  auto bytes = ReadWholeFile(file);
  std::error_code ignored;
  fs::remove(file, ignored);
  return bytes;
}

}  // namespace tarvelo
