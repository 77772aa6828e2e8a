// ReadWorkbook: the zip archive through minizip, its XML through expat, both from memory.

#include <expat.h>
#include <unzip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "data/workbook.h"

namespace tarvelo {
namespace {

// The largest sheet the formats allow (Excel's): a cell beyond it is a damaged file.
constexpr std::size_t kMaxColumns = 16384;
// Both limits are counts: the last column accepted is index 16383 ("XFD") and the last row is
// 1048576 itself, which is why SheetBuilder::put compares one with >= and the other with >.
constexpr int kMaxRows = 1048576;
// Cells a sheet may hold, empty ones before a filled one in its row included, once
// OpenDocument's repeated rows and cells are written out, and the bytes of their texts:
// far beyond any list of staff, and small enough that a file repeating one cell a million
// times over a million rows (or sharing one long text among them) is refused rather than
// unpacked.
constexpr std::size_t kMaxCells = 1'000'000;
constexpr std::size_t kMaxCellBytes = kMaxUnpackedBytes;
// The longest text a cell holds in Excel.
constexpr std::size_t kMaxCellText = 32767;

// Written by hand for the message and not derived from kMaxUnpackedBytes, so the two have to
// change together.
constexpr std::string_view kMegabytes100 = "100 MB";

// The label does more than name the file: ParseXml passes on unchanged an error whose file is not
// empty, and wraps one without a file in a "damaged" message of its own.
Error Refusal(std::string_view fileLabel, std::string reason) {
  return Error{std::string(fileLabel), 0, std::move(reason)};
}

// ---- The archive --------------------------------------------------------------------

// minizip's file functions over bytes in memory.
struct MemoryStream {
  // Borrowed: the caller's buffer has to outlive the archive that reads through this stream.
  std::string_view bytes;
  // Stays within 0 and bytes.size(): opening resets it, reading advances it by what was copied,
  // and seeking refuses to pass the end. The subtraction in ReadMemory relies on this.
  std::size_t position = 0;
};

// The opaque pointer is ZipArchive's own MemoryStream, and it serves as the handle that minizip
// passes back to the other functions, so nothing is allocated here.
voidpf ZCALLBACK OpenMemory(voidpf opaque, const void* /*name*/, int /*mode*/) {
  auto* stream = static_cast<MemoryStream*>(opaque);
  stream->position = 0;
  return stream;
}
uLong ZCALLBACK ReadMemory(voidpf /*opaque*/, voidpf handle, void* buffer, uLong size) {
  auto* stream = static_cast<MemoryStream*>(handle);
  // A request past the end is cut short: with 100 bytes and position 90, asking for 30 copies 10
  // and returns 10. The smaller count is how minizip learns that the data ran out.
  const auto count = std::min<std::size_t>(size, stream->bytes.size() - stream->position);
  std::memcpy(buffer, stream->bytes.data() + stream->position, count);
  stream->position += count;
  return static_cast<uLong>(count);
}
uLong ZCALLBACK WriteMemory(voidpf /*opaque*/, voidpf /*handle*/, const void* /*buffer*/, uLong /*size*/) {
  return 0;  // read only
}
ZPOS64_T ZCALLBACK TellMemory(voidpf /*opaque*/, voidpf handle) {
  return static_cast<MemoryStream*>(handle)->position;
}
long ZCALLBACK SeekMemory(voidpf /*opaque*/, voidpf handle, ZPOS64_T offset, int origin) {
  auto* stream = static_cast<MemoryStream*>(handle);
  ZPOS64_T base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = stream->position;
  if (origin == ZLIB_FILEFUNC_SEEK_END) base = stream->bytes.size();
  // Testing the offset alone first keeps the subtraction from wrapping, and base + offset is never
  // computed before it is known to fit. With 100 bytes, base 90 and offset 20, 90 > 80 gives -1;
  // landing exactly on the end is allowed.
  if (offset > stream->bytes.size() || base > stream->bytes.size() - offset) return -1;
  stream->position = static_cast<std::size_t>(base + offset);
  return 0;
}
// Nothing to release: the stream is a member of ZipArchive and the bytes belong to the caller.
int ZCALLBACK CloseMemory(voidpf /*opaque*/, voidpf /*handle*/) { return 0; }
// No error state is kept, since a short read or a refused seek already shows in its own return
// value.
int ZCALLBACK MemoryError(voidpf /*opaque*/, voidpf /*handle*/) { return 0; }

// A damaged archive's refusal, with what was found wrong.
Error Damaged(std::string_view fileLabel, const std::string& detail) {
  // The detail lands in parentheses in the middle of a sentence, so callers pass a lowercase
  // clause with no full stop.
  return Refusal(fileLabel,
                 "el archivo está dañado (" + detail +
                     "): no se puede leer como libro .xlsx ni .ods. Si lo abre bien en la planilla, "
                     "guárdelo de nuevo; si no, " +
                     std::string(kSaveAsSheet));
}

// The members of a workbook by name: its archive's, or given whole (WorkbookMembers).
class Members {
 public:
  virtual ~Members() = default;
  [[nodiscard]] virtual bool has(const std::string& member) const = 0;
  // Not const, because the zip version moves the archive's current member while it reads.
  virtual Result<std::string> read(const std::string& member) = 0;
  // Only builds the error; the caller has to return it for the reading to stop.
  [[nodiscard]] virtual Error damaged(const std::string& detail) const = 0;
};

class GivenMembers final : public Members {
 public:
  // Keeps a reference to the map and a view of the label, so both have to outlive this object.
  GivenMembers(const std::map<std::string, std::string>& members, std::string_view fileLabel)
      : m_members(members), m_label(fileLabel) {}
  [[nodiscard]] bool has(const std::string& member) const override { return m_members.count(member) > 0; }
  Result<std::string> read(const std::string& member) override {
    const auto found = m_members.find(member);
    if (found == m_members.end()) return damaged("le falta " + member);
    return found->second;
  }
  [[nodiscard]] Error damaged(const std::string& detail) const override { return Damaged(m_label, detail); }

 private:
  const std::map<std::string, std::string>& m_members;
  std::string_view m_label;
};

class ZipArchive final : public Members {
 public:
  // A constructor cannot return a refusal, so a failed opening leaves m_zip null and open()
  // reports it. Call open() before has() or read(): both look in m_members, which only open()
  // fills.
  ZipArchive(std::string_view bytes, std::string_view fileLabel) : m_label(fileLabel) {
    m_stream.bytes = bytes;
    zlib_filefunc64_def functions{OpenMemory, ReadMemory,  WriteMemory, TellMemory,
                                  SeekMemory, CloseMemory, MemoryError, &m_stream};
    m_zip = unzOpen2_64("", &functions);
  }
  // A copy would close the same handle twice, and its callbacks would still point at the first
  // object's m_stream.
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive() override {
    if (m_zip) unzClose(m_zip);
  }

  // Opens the archive's directory and checks what inflating it all would take. Errors: a
  // damaged archive, one that would unpack beyond kMaxUnpackedBytes.
  Status open() {
    if (!m_zip) return damaged("no se encuentra el índice del zip");
    ZPOS64_T unpacked = 0;
    // The end-of-list code is the one normal way out of the loop; another status that is not
    // UNZ_OK is caught by the first check in the body.
    for (int status = unzGoToFirstFile(m_zip); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(m_zip)) {
      if (status != UNZ_OK) return damaged("su índice no se puede leer");
      unz_file_info64 info{};
      std::array<char, 1024> name{};
      // The size passed is one less than the array's, and the array starts zeroed, so a name of
      // 1023 bytes or more is cut but still ends in a NUL when it becomes a string below.
      if (unzGetCurrentFileInfo64(m_zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr, 0) !=
          UNZ_OK)
        return damaged("su índice no se puede leer");
      // Compares with what is left of the allowance instead of adding first, so a huge declared
      // size cannot overflow the sum. With 60 MB already counted of 100, a member of 50 MB is
      // refused because 50 > 40.
      if (info.uncompressed_size > kMaxUnpackedBytes - std::min<ZPOS64_T>(unpacked, kMaxUnpackedBytes)) {
        return Refusal(m_label, "al descomprimirlo ocuparía más de " + std::string(kMegabytes100) +
                                    ", y una planilla de docentes ocupa mucho menos: no se lee (si es la "
                                    "planilla, " +
                                    std::string(kSaveAsSheet) + " sin lo que le sobra)");
      }
      unpacked += info.uncompressed_size;
      // emplace keeps the first of two members with the same name, and unzLocateFile also searches
      // from the start, so read() checks the sizes and flags of the entry it then opens. Both
      // entries still count towards the total.
      m_members.emplace(std::string(name.data()), info);
    }
    return {};
  }

  [[nodiscard]] bool has(const std::string& member) const override { return m_members.count(member) > 0; }

  // The member's bytes, inflated up to the size the directory gives. Errors: missing,
  // encrypted, compressed by a method other than deflate, damaged (its data longer than
  // the directory says, or its checksum wrong).
  Result<std::string> read(const std::string& member) override {
    const auto found = m_members.find(member);
    if (found == m_members.end()) return damaged("le falta " + member);
    const auto& info = found->second;
    // Bit 0 of a zip entry's flags marks it as encrypted. It is tested before the compression
    // method so that the user is told about the password and not about damage.
    if ((info.flag & 1U) != 0) {
      return Refusal(m_label, "está protegido con contraseña: quítele la contraseña al guardarlo, o " +
                                  std::string(kSaveAsSheet));
    }
    // Method 0 is a member stored without compression.
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
      return damaged(member + " está comprimido de una forma que no se lee");
    // The 1 asks for a case-sensitive search, to agree with the exact lookup in m_members just
    // above.
    if (unzLocateFile(m_zip, member.c_str(), 1) != UNZ_OK || unzOpenCurrentFile(m_zip) != UNZ_OK)
      return damaged(member + " no se puede abrir");
    // Grown as it inflates, never beyond the size the directory gives.
    const auto declared = static_cast<std::size_t>(info.uncompressed_size);
    std::string bytes;
    // Reserves at most 1 MiB up front: the declared size is only the directory's word, and a
    // larger member grows as real data arrives.
    bytes.reserve(std::min<std::size_t>(declared, std::size_t{1} << 20));
    bool longer = false;
    int status = 0;
    for (;;) {
      std::array<char, 16384> chunk{};
      // A positive result is a count of bytes, 0 is the end of the member and a negative one an
      // error; the last two both leave the loop and are told apart after it.
      status = unzReadCurrentFile(m_zip, chunk.data(), static_cast<unsigned>(chunk.size()));
      if (status <= 0) break;
      const auto count = static_cast<std::size_t>(status);
      // bytes never outgrows declared, so the subtraction cannot wrap. With 20000 declared, a
      // first chunk of 16384 leaves 3616, and a second chunk of 4000 stops the loop before it is
      // appended.
      if (count > declared - bytes.size()) {
        longer = true;  // the directory lied about its size
        break;
      }
      bytes.append(chunk.data(), count);
    }
    // Closed on each way out of the loop, so that another member can be opened later. minizip
    // reports a wrong checksum here, once all the data has been read, so the result has to be
    // checked along with the rest.
    const int closed = unzCloseCurrentFile(m_zip);
    if (longer || status < 0 || bytes.size() != declared || closed != UNZ_OK)
      return damaged(member + " no se puede descomprimir");
    return bytes;
  }

  [[nodiscard]] Error damaged(const std::string& detail) const override { return Damaged(m_label, detail); }

 private:
  std::string_view m_label;
  MemoryStream m_stream;
  unzFile m_zip = nullptr;
  std::map<std::string, unz_file_info64> m_members;
};

// ---- XML ------------------------------------------------------------------------------

// Names as expat gives them with namespaces: "uri|local".
constexpr char kNamespaceSeparator = '|';

// Cuts after the last separator: "urn:x|table" gives "table", and a name without a namespace comes
// back whole.
std::string_view LocalName(std::string_view name) {
  const auto bar = name.rfind(kNamespaceSeparator);
  return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

// An element's attributes, by full ("uri|local") or local name.
class Attributes {
 public:
  // expat passes name, value, name, value and a final null pointer. The array and its strings last
  // only for the start callback, so a handler copies what it wants to keep.
  explicit Attributes(const XML_Char** pairs) : m_pairs(pairs) {}
  [[nodiscard]] std::optional<std::string_view> full(std::string_view name) const {
    for (const XML_Char** pair = m_pairs; *pair; pair += 2) {
      if (name == *pair) return std::string_view(pair[1]);
    }
    return std::nullopt;
  }
  // Ignores the namespace, so with two attributes of the same local name the first in the array
  // wins.
  [[nodiscard]] std::optional<std::string_view> local(std::string_view name) const {
    for (const XML_Char** pair = m_pairs; *pair; pair += 2) {
      if (LocalName(*pair) == name) return std::string_view(pair[1]);
    }
    return std::nullopt;
  }

 private:
  const XML_Char** m_pairs;
};

// What a reader of one XML member does with its elements; `fail` stops the parse.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void start(std::string_view name, const Attributes& attributes) = 0;
  virtual void end(std::string_view name) = 0;
  virtual void text(std::string_view text) = 0;

  // The first error is kept, because expat may still deliver a callback or two after being stopped
  // and a later failure must not replace the real cause. XML_FALSE makes the stop final, so
  // XML_Parse returns an error status.
  void fail(Error error) {
    if (!m_error) m_error = std::move(error);
    if (m_parser) XML_StopParser(m_parser, XML_FALSE);
  }
  [[nodiscard]] const std::optional<Error>& error() const { return m_error; }
  void setParser(XML_Parser parser) { m_parser = parser; }

 private:
  std::optional<Error> m_error;
  // Set by ParseXml only while its parser exists; otherwise null, and fail() then just records the
  // error.
  XML_Parser m_parser = nullptr;
};

// Parses `xml` (member `member` of the archive) into `handler`. A document type declaration
// is refused: the formats never have one, and entities are how XML is made to explode.
Status ParseXml(std::string_view xml, const std::string& member, std::string_view fileLabel,
                XmlHandler& handler) {
  XML_Parser parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  if (!parser) return Refusal(fileLabel, "no hay memoria para leerlo");
  handler.setParser(parser);
  XML_SetUserData(parser, &handler);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<XmlHandler*>(data)->start(name, Attributes(attributes));
      },
      [](void* data, const XML_Char* name) { static_cast<XmlHandler*>(data)->end(name); });
  // expat may split one run of text over several calls, which is why the handlers append to their
  // strings and never assign.
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    static_cast<XmlHandler*>(data)->text(std::string_view(text, static_cast<std::size_t>(length)));
  });
  XML_SetStartDoctypeDeclHandler(
      parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        // The error carries no file, which tells the code after the parse to add the member's name
        // and the rest of the sentence.
        static_cast<XmlHandler*>(data)->fail(Error{{}, 0, "declara un tipo de documento"});
      });
  const auto* chunk = xml.data();
  auto left = xml.size();
  XML_Status status = XML_STATUS_OK;
  // expat takes the length as an int: members over 2 GB cannot be (kMaxUnpackedBytes), but
  // the text goes in pieces all the same.
  constexpr std::size_t kPiece = std::size_t{1} << 24;
  // The body runs at least once, so an empty member still reaches expat as a final piece and is
  // reported as invalid XML. A member of 40 MiB goes as 16, 16 and 8, with only the last marked
  // final.
  do {
    const auto piece = std::min(left, kPiece);
    status = XML_Parse(parser, chunk, static_cast<int>(piece), piece == left ? XML_TRUE : XML_FALSE);
    chunk += piece;
    left -= piece;
  } while (status == XML_STATUS_OK && left > 0);
  std::string where;
  // The position and the error text come from the parser, so they are taken before it is freed.
  // When a handler stopped the parse, expat's own error would only say that it was aborted, so it
  // is left out.
  if (status != XML_STATUS_OK && !handler.error()) {
    where = " (línea " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
            XML_ErrorString(XML_GetErrorCode(parser)) + ")";
  }
  XML_ParserFree(parser);
  // The handler outlives the parser, and a later fail() must not touch a freed one.
  handler.setParser(nullptr);
  // Looked at before the status: a stopped parse also has an error status, and would otherwise be
  // reported as invalid XML.
  if (const auto& error = handler.error()) {
    if (!error->file.empty()) return *error;  // a refusal of the reader's own, whole
    return Refusal(fileLabel, "el archivo está dañado: " + member + " " + error->reason + ". " +
                                  std::string(kSaveAsSheet));
  }
  if (status != XML_STATUS_OK) {
    return Refusal(fileLabel, "el archivo está dañado: " + member + " no es XML válido" + where +
                                  ". Si lo abre "
                                  "bien en la planilla, guárdelo de nuevo; si no, " +
                                  std::string(kSaveAsSheet));
  }
  return {};
}

// ---- The sheet being filled -----------------------------------------------------------

// Rows and cells as the readers find them, checked against the sheet's limits.
class SheetBuilder {
 public:
  explicit SheetBuilder(std::string_view fileLabel) : m_label(fileLabel) {}

  // A cell at (`column`, `row`), 0-based column, 1-based row. False after a refusal.
  bool put(std::size_t column, int row, std::string text, CellKind kind) {
    // Empty cells pass before the limits are looked at, so formatting that runs far beyond the
    // data costs nothing and leaves no row behind.
    if (kind == CellKind::Empty || (kind == CellKind::Text && text.empty())) return true;
    if (column >= kMaxColumns || row < 1 || row > kMaxRows) return tooLarge();
    if (m_rows.empty() || m_rows.back().row != row) {
      // Rows may skip numbers but not go back. Going on with the last row or adding a greater one
      // keeps m_rows sorted, with one entry per row.
      if (!m_rows.empty() && m_rows.back().row > row) return outOfOrder(row);
      m_rows.push_back({row, {}, {}});
    }
    auto& current = m_rows.back();
    // The row's vector already reaches this column, so the cell is a repeat or comes after one
    // further to the right.
    if (current.cells.size() > column) return outOfOrder(row);
    // Counts the gap as well as the cell: after a value in A, one in D adds 3 (B, C and D).
    m_cells += column + 1 - current.cells.size();
    m_bytes += text.size();
    // Checked before the resizes below, so a refused cell never makes the row grow.
    if (m_cells > kMaxCells || m_bytes > kMaxCellBytes || text.size() > kMaxCellText) return tooLarge();
    current.cells.resize(column + 1);
    current.kinds.resize(column + 1, CellKind::Empty);
    current.cells[column] = std::move(text);
    current.kinds[column] = kind;
    return true;
  }

  // Moves the rows out, so it is called once, after the parse has succeeded.
  [[nodiscard]] std::vector<WorkbookRow> take() { return std::move(m_rows); }
  [[nodiscard]] const std::optional<Error>& error() const { return m_error; }
  // Keeps the first reason. After put() returns false error() always holds a value, which the
  // readers rely on when they dereference it.
  void refuse(std::string reason) {
    if (!m_error) m_error = Refusal(m_label, std::move(reason));
  }

 private:
  bool tooLarge() {
    refuse(
        "la hoja es más grande de lo que una planilla puede ser (en filas, columnas, celdas o el texto de "
        "una celda): " +
        std::string(kSaveAsSheet) + " de nuevo");
    return false;
  }
  bool outOfOrder(int row) {
    refuse("el archivo está dañado: las celdas de la fila " + std::to_string(row) + " no están en orden");
    return false;
  }

  std::string_view m_label;
  std::vector<WorkbookRow> m_rows;
  std::size_t m_cells = 0;
  std::size_t m_bytes = 0;
  std::optional<Error> m_error;
};

// Takes the column from 0 and the row from 1, as CellName does.
std::string FormulaRefusal(std::size_t column, int row) {
  return "la celda " + CellName(column, row) +
         " tiene una fórmula, y el programa lee solo lo escrito: copie la columna y péguela en su lugar "
         "con «Pegado especial» › «Solo valores» (o escriba el valor), y guárdela de nuevo";
}

std::string MergedRefusal(const std::string& range) {
  return "las celdas " + range +
         " están combinadas, y cada dato va en su propia celda: sepárelas (en la planilla, «Combinar "
         "celdas» › «Separar celdas») y guárdela de nuevo";
}

// The whole text has to be a number: "12" gives 12, while "", "12a", " 12", "+12" and a value too
// large for long long give nothing, so callers choose their own fallback.
std::optional<long long> Integer(std::string_view text) {
  long long value = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// ---- Office Open XML (.xlsx) ------------------------------------------------------------

const std::string kXlsxWorkbook = "xl/workbook.xml";

// The text of every <si> of xl/sharedStrings.xml: its <t> runs, phonetic guides (<rPh>) left out.
class SharedStringsReader final : public XmlHandler {
 public:
  std::vector<std::string> strings;

  void start(std::string_view name, const Attributes& /*attributes*/) override {
    const auto local = LocalName(name);
    // Adds an entry even for an <si> with no text, because cells refer to these strings by
    // position and a skipped one would shift all those after it.
    if (local == "si") strings.emplace_back();
    if (local == "rPh") ++m_phonetic;
    // An <si> may hold several <t>, one for each formatted run; text() joins them into the same
    // entry.
    if (local == "t" && m_phonetic == 0 && !strings.empty()) m_inText = true;
  }
  void end(std::string_view name) override {
    const auto local = LocalName(name);
    if (local == "rPh") --m_phonetic;
    if (local == "t") m_inText = false;
  }
  void text(std::string_view text) override {
    if (m_inText) strings.back() += text;
  }

 private:
  int m_phonetic = 0;
  bool m_inText = false;
};

// xl/workbook.xml's sheets: their names and relationship ids, in order.
class WorkbookListReader final : public XmlHandler {
 public:
  struct Sheet {
    std::string name;
    std::string relationship;
  };
  std::vector<Sheet> sheets;

  void start(std::string_view name, const Attributes& attributes) override {
    if (LocalName(name) != "sheet") return;
    // r:id, whichever the prefix of the relationships' namespace.
    std::string relationship;
    // Matches only the attribute whose local name is exactly "id"; the sheet's own "sheetId" is a
    // different name and is not mistaken for it.
    if (const auto id = attributes.local("id")) relationship = std::string(*id);
    sheets.push_back({std::string(attributes.local("name").value_or("")), relationship});
  }
  void end(std::string_view /*name*/) override {}
  void text(std::string_view /*text*/) override {}
};

// xl/_rels/workbook.xml.rels: where each relationship id points.
class RelationshipsReader final : public XmlHandler {
 public:
  std::map<std::string, std::string> targets;

  void start(std::string_view name, const Attributes& attributes) override {
    if (LocalName(name) != "Relationship") return;
    const auto id = attributes.local("Id");
    const auto target = attributes.local("Target");
    // An entry lacking either attribute is dropped, and ReadXlsx then reports the sheet as not
    // found if it was the one needed. With a repeated id, the last target stays.
    if (id && target) targets[std::string(*id)] = std::string(*target);
  }
  void end(std::string_view /*name*/) override {}
  void text(std::string_view /*text*/) override {}
};

// Whether number format `code` shows dates or times: it has day, month, year, hour or
// second letters outside quoted text, escapes and [colour] sections.
bool IsDateFormat(std::string_view code) {
  bool quoted = false;
  bool bracket = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (bracket) {
      bracket = c != ']';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      // The character after any of these three belongs to it (an escaped literal, a space of that
      // width or a fill character), so it is skipped and not taken for a date letter.
      ++i;
    } else if (std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Built-in formats are known by number alone and need no <numFmt> entry, so their codes cannot be
// examined with IsDateFormat.
bool IsBuiltInDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// xl/styles.xml: for each cell style (<cellXfs>'s <xf>, by index), whether it shows a date.
class StylesReader final : public XmlHandler {
 public:
  std::vector<bool> dateStyles;

  void start(std::string_view name, const Attributes& attributes) override {
    const auto local = LocalName(name);
    if (local == "numFmt") {
      const auto id = Integer(attributes.local("numFmtId").value_or(""));
      // Relies on <numFmts> coming before <cellXfs> in the styles part, as the format orders them:
      // the ids have to be collected before the <xf> elements look them up.
      if (id && IsDateFormat(attributes.local("formatCode").value_or(""))) m_customDates.push_back(*id);
    } else if (local == "cellXfs") {
      // <xf> also appears under <cellStyleXfs>. Counting those would shift the indexes that the
      // cells' "s" attributes refer to.
      m_inCellStyles = true;
    } else if (local == "xf" && m_inCellStyles) {
      // A missing or unreadable id becomes 0, which is not a date format.
      const int id = static_cast<int>(Integer(attributes.local("numFmtId").value_or("0")).value_or(0));
      const bool custom = std::find(m_customDates.begin(), m_customDates.end(), id) != m_customDates.end();
      dateStyles.push_back(custom || IsBuiltInDateFormat(id));
    }
  }
  void end(std::string_view name) override {
    if (LocalName(name) == "cellXfs") m_inCellStyles = false;
  }
  void text(std::string_view /*text*/) override {}

 private:
  std::vector<long long> m_customDates;
  bool m_inCellStyles = false;
};

// "B3" as (1, 3); column and row absent when the reference lacks them.
struct CellReference {
  std::optional<std::size_t> column;
  std::optional<int> row;
};
CellReference ParseReference(std::string_view reference) {
  CellReference parsed;
  std::size_t i = 0;
  std::size_t column = 0;
  while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 4) {
    // Letters are digits from 1 to 26 in base 26. For "AB12", A gives 1, B gives 1 * 26 + 2 = 28,
    // and taking 1 away below leaves column 27, with row 12.
    column = column * 26 + static_cast<std::size_t>(reference[i] - 'A' + 1);
    ++i;
  }
  if (i > 0) parsed.column = column - 1;
  // Whatever follows the letters has to be a whole number within the sheet; otherwise the row
  // stays absent and the caller counts on from the row before.
  if (const auto row = Integer(reference.substr(i)); row && *row >= 1 && *row <= kMaxRows)
    parsed.row = static_cast<int>(*row);
  return parsed;
}

// Reads the cells of one worksheet: start() notes where a cell is and its type, text() gathers its
// value, and end() hands it to the SheetBuilder. A formula or a merged range stops the parse at
// once.
class XlsxSheetReader final : public XmlHandler {
 public:
  // Keeps references to the builder and to both tables, so these have to be filled before the
  // parse and outlive it.
  XlsxSheetReader(SheetBuilder& sheet, const std::vector<std::string>& strings,
                  const std::vector<bool>& dates, std::string_view fileLabel)
      : m_sheet(sheet), m_strings(strings), m_dates(dates), m_label(fileLabel) {}

  void start(std::string_view name, const Attributes& attributes) override {
    const auto local = LocalName(name);
    if (local == "row") {
      const auto given = ParseReference(attributes.local("r").value_or(""));
      // The "r" attribute is optional. Without it a row follows the one before, starting at 1; a
      // cell without it likewise takes the column after the previous cell.
      m_row = given.row.value_or(m_row + 1);
      m_column = 0;
    } else if (local == "c") {
      const auto given = ParseReference(attributes.local("r").value_or(""));
      // Only the column of the cell's reference is used; its row is the one of the enclosing
      // <row>.
      m_cellColumn = given.column.value_or(m_column);
      m_type = std::string(attributes.local("t").value_or("n"));
      const auto style = Integer(attributes.local("s").value_or("0")).value_or(0);
      // An index outside the table, as when the workbook has no styles part, just means that the
      // cell is not a date.
      m_dateStyle = style >= 0 && static_cast<std::size_t>(style) < m_dates.size() &&
                    m_dates[static_cast<std::size_t>(style)];
      m_value.clear();
      m_inlineText.clear();
      m_inCell = true;
    } else if (m_inCell && local == "f") {
      // Refused even when the cell also stores a computed value, since that is not something a
      // person typed.
      fail(Refusal(m_label, FormulaRefusal(m_cellColumn, m_row)));
    } else if (m_inCell && local == "v") {
      m_in = Into::Value;
    } else if (m_inCell && local == "rPh") {
      ++m_phonetic;
    } else if (m_inCell && local == "t" && m_phonetic == 0) {
      m_in = Into::Inline;
    } else if (local == "mergeCell") {
      // Merged ranges are listed after the cells, so this refusal comes once the rows have already
      // been read; they are discarded along with it.
      fail(Refusal(m_label, MergedRefusal(std::string(attributes.local("ref").value_or("")))));
    }
  }

  void end(std::string_view name) override {
    const auto local = LocalName(name);
    if (local == "v" || local == "t") m_in = Into::Nothing;
    if (local == "rPh") --m_phonetic;
    if (local == "c" && m_inCell) {
      m_inCell = false;
      // Moves past this cell even when it is empty, so that a following cell without a reference
      // lands in the right column.
      m_column = m_cellColumn + 1;
      if (!putCell()) fail(*m_sheet.error());
    }
  }

  void text(std::string_view text) override {
    if (m_in == Into::Value) m_value += text;
    if (m_in == Into::Inline) m_inlineText += text;
  }

 private:
  bool putCell() {
    if (m_type == "s") {
      // The value of a shared string cell is its position in the table: "0" is the first <si>. The
      // bounds are checked here because the number comes straight from the file.
      const auto index = Integer(m_value);
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= m_strings.size()) {
        m_sheet.refuse("el archivo está dañado: la celda " + CellName(m_cellColumn, m_row) +
                       " remite a un texto que no está");
        return false;
      }
      return m_sheet.put(m_cellColumn, m_row, m_strings[static_cast<std::size_t>(*index)], CellKind::Text);
    }
    if (m_type == "inlineStr") return m_sheet.put(m_cellColumn, m_row, m_inlineText, CellKind::Text);
    if (m_type == "str") return m_sheet.put(m_cellColumn, m_row, m_value, CellKind::Text);
    // A cell with only a style has no value and is skipped. The text types above do not need this
    // test, since put() ignores empty text by itself.
    if (m_value.empty()) return true;
    if (m_type == "b") return m_sheet.put(m_cellColumn, m_row, m_value, CellKind::Boolean);
    if (m_type == "e") return m_sheet.put(m_cellColumn, m_row, m_value, CellKind::Error);
    if (m_type == "d") return m_sheet.put(m_cellColumn, m_row, m_value, CellKind::Date);
    // Dates are stored as plain numbers, so only the cell's style separates a date from a number;
    // the serial is passed on unconverted.
    return m_sheet.put(m_cellColumn, m_row, m_value, m_dateStyle ? CellKind::Date : CellKind::Number);
  }

  enum class Into { Nothing, Value, Inline };
  SheetBuilder& m_sheet;
  const std::vector<std::string>& m_strings;
  const std::vector<bool>& m_dates;
  std::string_view m_label;
  int m_row = 0;
  std::size_t m_column = 0;
  std::size_t m_cellColumn = 0;
  std::string m_type;
  bool m_dateStyle = false;
  bool m_inCell = false;
  int m_phonetic = 0;
  Into m_in = Into::Nothing;
  std::string m_value;
  std::string m_inlineText;
};

// "worksheets/sheet1.xml" from xl/workbook.xml as "xl/worksheets/sheet1.xml"; an absolute
// target ("/xl/worksheets/sheet1.xml") as itself without the slash.
std::string MemberOfTarget(const std::string& target) {
  if (!target.empty() && target.front() == '/') return target.substr(1);
  // Targets are relative to the xl folder, and normalizing resolves the steps up: "../data/s.xml"
  // becomes "data/s.xml". The result is only a key to look up among the members; no path on disk
  // is touched.
  return std::filesystem::path("xl/" + target).lexically_normal().generic_string();
}

// Follows the parts in the order they depend on each other: the workbook names its first sheet's
// relationship, the relationships give its member, and the strings and styles have to be loaded
// before its cells are read.
Result<WorkbookSheet> ReadXlsx(Members& zip, std::string_view fileLabel) {
  const auto parse = [&](const std::string& member, XmlHandler& handler) -> Status {
    auto xml = zip.read(member);
    if (!xml) return xml.error();
    return ParseXml(*xml, member, fileLabel, handler);
  };
  WorkbookListReader list;
  if (auto parsed = parse(kXlsxWorkbook, list); !parsed) return parsed.error();
  if (list.sheets.empty()) return zip.damaged("el libro no tiene hojas");
  RelationshipsReader relationships;
  if (auto parsed = parse("xl/_rels/workbook.xml.rels", relationships); !parsed) return parsed.error();
  const auto target = relationships.targets.find(list.sheets.front().relationship);
  if (target == relationships.targets.end()) return zip.damaged("no se encuentra su primera hoja");
  SharedStringsReader strings;
  // Shared strings and styles are optional parts. Without the first, a cell that refers to a
  // shared string is refused; without the second, no style marks a number as a date.
  if (zip.has("xl/sharedStrings.xml")) {
    if (auto parsed = parse("xl/sharedStrings.xml", strings); !parsed) return parsed.error();
  }
  StylesReader styles;
  if (zip.has("xl/styles.xml")) {
    if (auto parsed = parse("xl/styles.xml", styles); !parsed) return parsed.error();
  }
  SheetBuilder builder(fileLabel);
  XlsxSheetReader sheet(builder, strings.strings, styles.dateStyles, fileLabel);
  if (auto parsed = parse(MemberOfTarget(target->second), sheet); !parsed) return parsed.error();
  return WorkbookSheet{WorkbookFormat::Xlsx, list.sheets.front().name, static_cast<int>(list.sheets.size()),
                       builder.take()};
}

// ---- OpenDocument (.ods) ----------------------------------------------------------------

constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";
#define TARVELO_ODF_NS(prefix) "urn:oasis:names:tc:opendocument:xmlns:" prefix
// Ends in the separator, so that adding a local name gives exactly the form in which expat reports
// it.
constexpr std::string_view kTableNs = TARVELO_ODF_NS("table:1.0") "|";
constexpr std::string_view kOfficeNs = TARVELO_ODF_NS("office:1.0") "|";
constexpr std::string_view kTextNs = TARVELO_ODF_NS("text:1.0") "|";
#undef TARVELO_ODF_NS

// Compares the two parts in place, without building a joined string for each element and each
// test. The sizes are compared first, so both substr calls stay in range.
bool Is(std::string_view name, std::string_view ns, std::string_view local) {
  return name.size() == ns.size() + local.size() && name.substr(0, ns.size()) == ns &&
         name.substr(ns.size()) == local;
}

// content.xml: the first <table:table> of the spreadsheet, its rows and cells with their
// repetitions written out; the tables after it only counted.
class OdsContentReader final : public XmlHandler {
 public:
  OdsContentReader(SheetBuilder& sheet, std::string_view fileLabel) : m_sheet(sheet), m_label(fileLabel) {}

  int tables = 0;
  std::string firstName;

  void start(std::string_view name, const Attributes& attributes) override {
    if (Is(name, kTableNs, "table")) {
      // Only tables at the outer level are counted. The depth is raised for nested ones too, so
      // that their end tags do not close the outer table.
      if (m_tableDepth++ == 0 && ++tables == 1) {
        firstName = std::string(attributes.full(std::string(kTableNs) + "name").value_or(""));
      }
      return;
    }
    if (!inFirstTable()) return;
    // Comments hold paragraphs of their own. They are counted before the test below so that their
    // text never mixes with the cell's.
    if (Is(name, kOfficeNs, "annotation")) ++m_annotation;
    if (m_annotation > 0) return;
    if (Is(name, kTableNs, "table-row")) {
      m_rowRepeat = repeat(attributes, "number-rows-repeated", kMaxRows);
      m_cells.clear();
      m_column = 0;
    } else if (Is(name, kTableNs, "table-cell") || Is(name, kTableNs, "covered-table-cell")) {
      startCell(attributes);
    } else if (m_inCell && Is(name, kTextNs, "p")) {
      // A newline goes between paragraphs, not before the first: two paragraphs "a" and "b" give
      // "a\nb".
      if (m_paragraphs++ > 0) m_text += '\n';
    } else if (m_inCell && Is(name, kTextNs, "s")) {
      // OpenDocument writes runs of spaces as an element with a count, since plain repeated spaces
      // collapse. The count is capped, so one element cannot ask for an enormous string.
      m_text.append(repeat(attributes, "c", kMaxCellText, kTextNs), ' ');
      tooLongText();
    } else if (m_inCell && Is(name, kTextNs, "tab")) {
      m_text += '\t';
    } else if (m_inCell && Is(name, kTextNs, "line-break")) {
      m_text += '\n';
    }
  }

  void end(std::string_view name) override {
    if (Is(name, kTableNs, "table")) {
      --m_tableDepth;
      return;
    }
    if (!inFirstTable()) return;
    if (Is(name, kOfficeNs, "annotation")) {
      --m_annotation;
      return;
    }
    if (m_annotation > 0) return;
    if (Is(name, kTableNs, "table-cell") || Is(name, kTableNs, "covered-table-cell")) {
      endCell();
    } else if (Is(name, kTableNs, "table-row")) {
      endRow();
    }
  }

  void text(std::string_view text) override {
    // Before the first paragraph there is only the whitespace between tags, which is not part of
    // the cell.
    if (m_inCell && m_annotation == 0 && m_paragraphs > 0) {
      m_text += text;
      tooLongText();
    }
  }

 private:
  // False inside a table nested in a cell and in the tables after the first, so neither adds
  // cells.
  [[nodiscard]] bool inFirstTable() const { return m_tableDepth == 1 && tables == 1; }

  // A cell's text past a cell's most is refused as it grows, not once it is whole.
  void tooLongText() {
    if (m_text.size() <= kMaxCellText) return;
    m_sheet.put(0, 1, m_text, CellKind::Text);  // refused: the text is too long
    fail(*m_sheet.error());
  }

  // A missing, unreadable, zero or negative count is 1, and a larger one is cut to `most`, which
  // keeps the sums made with it small.
  std::size_t repeat(const Attributes& attributes, std::string_view local, std::size_t most,
                     std::string_view ns = kTableNs) {
    const auto value = Integer(attributes.full(std::string(ns) + std::string(local)).value_or("1"));
    if (!value || *value < 1) return 1;
    return static_cast<std::size_t>(std::min<long long>(*value, static_cast<long long>(most)));
  }

  void startCell(const Attributes& attributes) {
    m_inCell = true;
    m_paragraphs = 0;
    m_text.clear();
    m_cellRepeat = repeat(attributes, "number-columns-repeated", kMaxColumns);
    const auto cell = CellName(m_column, m_row + 1);
    if (attributes.full(std::string(kTableNs) + "formula")) {
      return fail(Refusal(m_label, FormulaRefusal(m_column, m_row + 1)));
    }
    const auto spanned = [&](std::string_view local) { return repeat(attributes, local, kMaxColumns); };
    const auto columns = spanned("number-columns-spanned");
    const auto rows = spanned("number-rows-spanned");
    if (columns > 1 || rows > 1) {
      // A cell in C2 spanning 2 columns and 3 rows has m_column 2 and m_row 1, so the far corner
      // is column 2 + 2 - 1 = 3 and row 1 + 3 = 4: "C2:D4".
      return fail(Refusal(
          m_label,
          MergedRefusal(cell + ":" + CellName(m_column + columns - 1, m_row + static_cast<int>(rows)))));
    }
    const std::string office(kOfficeNs);
    const auto type = attributes.full(office + "value-type").value_or("");
    // Cleared for each cell. While it has no value, endCell() uses the text of the paragraphs, as
    // it does for text cells.
    m_value.reset();
    m_kind = CellKind::Text;
    if (type == "float" || type == "percentage" || type == "currency") {
      m_kind = CellKind::Number;
      // The attribute holds the exact number, while the paragraph shows it as formatted: a
      // percentage shown as 50% has 0.5 here.
      m_value = std::string(attributes.full(office + "value").value_or(""));
    } else if (type == "date") {
      m_kind = CellKind::Date;
      m_value = std::string(attributes.full(office + "date-value").value_or(""));
    } else if (type == "time") {
      m_kind = CellKind::Date;
      m_value = std::string(attributes.full(office + "time-value").value_or(""));
    } else if (type == "boolean") {
      m_kind = CellKind::Boolean;
      m_value = std::string(attributes.full(office + "boolean-value").value_or(""));
    }
  }

  void endCell() {
    m_inCell = false;
    std::string text = m_value ? *m_value : m_text;
    const bool empty = text.empty();
    if (!empty) {
      // A filled cell repeated past the last column is refused. The put() below is called with a
      // column out of range so that the builder itself writes the refusal.
      if (m_column + m_cellRepeat > kMaxColumns) {
        m_sheet.put(kMaxColumns, m_row + 1, text, m_kind);
        return fail(*m_sheet.error());
      }
      // Cells wait here until the row ends, because the whole row may have to be repeated. With
      // m_column 2 and a repeat of 3, columns 2, 3 and 4 are filled and the next cell starts at 5.
      for (std::size_t k = 0; k < m_cellRepeat; ++k) m_cells.push_back({m_column + k, text, m_kind});
    }
    // Trailing repeated empty cells fill the row to the sheet's edge: only counted.
    m_column = std::min(m_column + m_cellRepeat, kMaxColumns);
  }

  void endRow() {
    // An empty row only moves the counter, whatever its repeat: after 3 rows, an empty one
    // repeated 5 times leaves 8, and the next row is 9.
    if (m_cells.empty()) {
      m_row =
          static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(m_row) + m_rowRepeat, kMaxRows));
      return;
    }
    for (std::size_t k = 0; k < m_rowRepeat; ++k) {
      ++m_row;
      for (const auto& cell : m_cells) {
        // Stops at the first refusal, so a row repeated a million times does not run on after a
        // limit is reached.
        if (!m_sheet.put(cell.column, m_row, cell.text, cell.kind)) return fail(*m_sheet.error());
      }
    }
  }

  struct PendingCell {
    std::size_t column;
    std::string text;
    CellKind kind;
  };
  SheetBuilder& m_sheet;
  std::string_view m_label;
  int m_tableDepth = 0;
  int m_annotation = 0;
  int m_row = 0;  // rows done so far
  std::size_t m_rowRepeat = 1;
  std::size_t m_column = 0;
  std::size_t m_cellRepeat = 1;
  bool m_inCell = false;
  int m_paragraphs = 0;
  std::string m_text;
  std::optional<std::string> m_value;  // an attribute's, copied: expat frees them
  CellKind m_kind = CellKind::Text;
  std::vector<PendingCell> m_cells;
};

Result<WorkbookSheet> ReadOds(Members& zip, std::string_view fileLabel) {
  auto xml = zip.read("content.xml");
  if (!xml) return xml.error();
  SheetBuilder builder(fileLabel);
  OdsContentReader content(builder, fileLabel);
  // The rows are taken from the builder only after this succeeds, so a refusal halfway never
  // returns part of a sheet.
  if (auto parsed = ParseXml(*xml, "content.xml", fileLabel, content); !parsed) return parsed.error();
  if (content.tables == 0) return zip.damaged("el libro no tiene hojas");
  return WorkbookSheet{WorkbookFormat::Ods, content.firstName, content.tables, builder.take()};
}

// What a zip that is no workbook holds, for the message.
std::string ZipKind(Members& zip) {
  if (zip.has("mimetype")) {
    // A mimetype that cannot be read is ignored here: the answer only words a refusal, and the
    // tests below can still name the file.
    if (auto type = zip.read("mimetype")) {
      if (type->find("opendocument.text") != std::string::npos)
        return "un documento de texto de OpenDocument (.odt)";
      if (type->find("opendocument.presentation") != std::string::npos)
        return "una presentación de OpenDocument (.odp)";
    }
  }
  if (zip.has("word/document.xml")) return "un documento de Word (.docx)";
  if (zip.has("ppt/presentation.xml")) return "una presentación de PowerPoint (.pptx)";
  return "un archivo comprimido .zip";
}

// The first sheet, by what the members say the workbook is.
Result<WorkbookSheet> ReadMembers(Members& zip, std::string_view fileLabel) {
  // Decided by the members present and not by the file's extension, so a workbook with the wrong
  // extension is still read.
  if (zip.has(kXlsxWorkbook)) return ReadXlsx(zip, fileLabel);
  if (zip.has("mimetype") && zip.has("content.xml")) {
    auto type = zip.read("mimetype");
    if (!type) return type.error();
    // Only the start has to match, so a trailing newline or a longer type, such as a spreadsheet
    // template's, is accepted too.
    if (type->rfind(kOdsMimeType, 0) == 0) return ReadOds(zip, fileLabel);
  }
  return Refusal(fileLabel, "es " + ZipKind(zip) + ", no una planilla: " + std::string(kSaveAsSheet));
}

}  // namespace

// The size is checked before the archive is touched, and the directory before a member is
// inflated, so a file that is too large is refused before its contents are unpacked.
Result<WorkbookSheet> ReadWorkbook(std::string_view bytes, std::string_view fileLabel) {
  if (bytes.size() > kMaxWorkbookBytes) {
    return Refusal(fileLabel, TooLargeReason());
  }
  ZipArchive zip(bytes, fileLabel);
  if (auto opened = zip.open(); !opened) return opened.error();
  return ReadMembers(zip, fileLabel);
}

// Skips the checks on the archive and its sizes, which belong to ReadWorkbook and ZipArchive; the
// sheet's own limits still apply through SheetBuilder.
Result<WorkbookSheet> ReadWorkbookMembers(const std::map<std::string, std::string>& members,
                                          std::string_view fileLabel) {
  GivenMembers given(members, fileLabel);
  return ReadMembers(given, fileLabel);
}

}  // namespace tarvelo
