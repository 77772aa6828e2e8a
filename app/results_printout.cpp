/*
 * Turns the results into printed pages or a PDF, and writes them as a spreadsheet.
 * ResultsForPrinting gathers the texts, LayOutPages measures them on the target device and places
 * them as pieces, and PrintResults runs that layout itself and paints each piece where it was put.
 * A piece carries indexes into PrintedResults instead of text, with -1 where one does not apply,
 * so the results must stay unchanged between layout and painting. Measures are kept in points and
 * converted for each device.
 */
#include "results_printout.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "assignment/satisfaction.h"
#include "data/category_profile.h"
#include "data/file_system.h"
#include "look.h"
#include "results_colours.h"
#include "texts.h"

namespace tarvelo {
namespace {

// In points; the painter's device turns them into its pixels.
constexpr double kMarginPoints = 42;  // about 15 mm around the page
constexpr double kCellPaddingPoints = 3;
constexpr double kGapPoints = 8;         // between the pieces of the page
constexpr double kFooterGapPoints = 12;  // between the text and the footer
const QColor kHeaderBackground(230, 230, 230);

QFont TitleFont() { return UiFont(FontFace::Sans, 14, true); }
QFont HeadingFont() { return UiFont(FontFace::Sans, 11, true); }
QFont TextFont() { return UiFont(FontFace::Sans, 9); }
QFont HeaderFont() { return UiFont(FontFace::Sans, 9, true); }
QFont FooterFont() { return UiFont(FontFace::Sans, 8); }

// The page's measures in the device's pixels.
struct PageBox {
  double pointSize;  // pixels per point
  QRectF text;       // where the pieces go, the footer's room left out
  QRectF footer;
};

PageBox MeasurePage(QPagedPaintDevice& device) {
  PageBox box{};
  // At 300 dots per inch a point is 300 / 72, about 4.17 pixels, so the 42-point margin becomes
  // 175 pixels.
  box.pointSize = device.logicalDpiY() / 72.0;
  const double margin = kMarginPoints * box.pointSize;
  const QRectF page(0, 0, device.width(), device.height());
  const QRectF inside = page.adjusted(margin, margin, -margin, -margin);
  const double footerHeight = QFontMetricsF(FooterFont(), &device).height();
  box.footer = QRectF(inside.left(), inside.bottom() - footerHeight, inside.width(), footerHeight);
  // The text area stops 12 points above the footer, so pieces that fit in it leave the footer
  // clear.
  box.text = QRectF(inside.left(), inside.top(), inside.width(),
                    inside.height() - footerHeight - kFooterGapPoints * box.pointSize);
  return box;
}

// Each column's left edge and width on the page.
std::vector<QRectF> Columns(const PrintedTable& table, const QRectF& text, double top, double height) {
  // Widths are fractions of the text width and should add up to 1, as 0.30 + 0.09 + 0.49 + 0.12
  // do; a larger sum would run past the right margin.
  std::vector<QRectF> columns;
  double left = text.left();
  for (std::size_t c = 0; c < table.widths.size(); ++c) {
    const double width = text.width() * table.widths[c];
    columns.emplace_back(left, top, width, height);
    left += width;
  }
  return columns;
}

// The tallest wrapped cell decides the row's height. Starting from one line's height keeps a row
// of empty cells from collapsing, and the very tall box lets only the width limit the text. Font
// and padding must match what PrintResults paints with, or the text would wrap differently from
// the height reserved for it.
double CellsHeight(const PrintedTable& table, const QStringList& cells, const QFont& font,
                   const PageBox& page, QPaintDevice& device) {
  const QFontMetricsF metrics(font, &device);
  const double padding = kCellPaddingPoints * page.pointSize;
  double height = metrics.height();
  const auto columns = Columns(table, page.text, 0, 0);
  for (int c = 0; c < cells.size() && c < static_cast<int>(columns.size()); ++c) {
    const QRectF room(0, 0, columns[static_cast<std::size_t>(c)].width() - 2 * padding, 1e6);
    height = std::max(height, metrics.boundingRect(room, Qt::TextWordWrap, cells[c]).height());
  }
  return height + 2 * padding;
}

double TextHeight(const QString& text, const QFont& font, const PageBox& page, QPaintDevice& device) {
  const QRectF room(0, 0, page.text.width(), 1e6);
  return QFontMetricsF(font, &device).boundingRect(room, Qt::TextWordWrap, text).height();
}

// Places the pieces one below the other, a new page where the next does not fit.
class PageFiller {
 public:
  // There is a page from the start, so m_pages.back() can be used before anything is put.
  explicit PageFiller(const PageBox& page) : m_page(page), m_y(page.text.top()) { m_pages.emplace_back(); }

  [[nodiscard]] double room() const { return m_page.text.bottom() - m_y; }
  [[nodiscard]] bool atTop() const { return m_pages.back().pieces.empty(); }
  void newPage() {
    m_pages.emplace_back();
    m_y = m_page.text.top();
  }
  // Callers leave top at 0 and it is set here. A piece taller than a whole page is put at the top
  // of one and overruns it; without the atTop test an empty page would come before it. The gap is
  // not part of the fit: it may run past the bottom, which makes room() negative and sends the
  // next piece to a new page.
  void put(PrintedPiece piece, double gapAfter = 0) {
    if (piece.height > room() && !atTop()) newPage();
    piece.top = m_y;
    m_y += piece.height + gapAfter;
    m_pages.back().pieces.push_back(piece);
  }
  void gap(double height) { m_y += height; }
  // Moves the pages out, so it can be called only on a filler that is being given up.
  std::vector<PrintedPage> pages() && { return std::move(m_pages); }

 private:
  const PageBox& m_page;
  double m_y;
  std::vector<PrintedPage> m_pages;
};

void PaintCells(QPainter& painter, const PrintedTable& table, const QStringList& cells,
                const std::vector<QRectF>& columns, double padding) {
  for (int c = 0; c < cells.size() && c < static_cast<int>(columns.size()); ++c) {
    const QRectF& cell = columns[static_cast<std::size_t>(c)];
    painter.drawRect(cell);
    // numberColumns holds column indexes from 0: {1, 3} aligns «Turnos» and «Sin cubrir» to the
    // right.
    const bool number =
        std::find(table.numberColumns.begin(), table.numberColumns.end(), c) != table.numberColumns.end();
    painter.drawText(cell.adjusted(padding, padding, -padding, -padding),
                     Qt::TextWordWrap | (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, cells[c]);
  }
}

}  // namespace

PrintedResults ResultsForPrinting(const ResultsContext& context, const QString& reportLine,
                                  const QDateTime& generated) {
  const auto& lists = context.generated.lists;
  PrintedResults printed;
  printed.title = Text(context.profile.caption);
  printed.paragraphs << reportLine;
  if (const auto without = WithoutDataLine(lists, context.results.withoutData); !without.empty())
    printed.paragraphs << Text(without);

  // The rows and their marks start empty and grow together, one mark per row, because PrintResults
  // looks up the mark by the row's index.
  PrintedTable courses{QStringLiteral("Distribución"),
                       {QStringLiteral("Materia"), QStringLiteral("Turnos"), QStringLiteral("Docentes"),
                        QStringLiteral("Sin cubrir")},
                       {0.30, 0.09, 0.49, 0.12},
                       {1, 3},
                       {},
                       {}};
  for (const CourseResult& course : context.results.courses) {
    courses.rows.push_back({Text(course.name), QString::number(course.turns),
                            Text(CoveringText(lists, course)),
                            course.uncoveredTurns > 0 ? QString::number(course.uncoveredTurns) : QString()});
    courses.marked.push_back(course.uncoveredTurns > 0);
  }
  PrintedTable members{QStringLiteral("Docentes"),
                       {QStringLiteral("Docente"), QStringLiteral("Turnos"), QStringLiteral("Obtuvo")},
                       {0.32, 0.09, 0.59},
                       {1},
                       {},
                       {}};
  for (const MemberResult& member : context.results.members) {
    members.rows.push_back({Text(member.name), member.hasData ? QString::number(member.turns) : QString(),
                            Text(OutcomeText(lists, member))});
    // Members are not shaded on paper, but each row still needs its entry in marked.
    members.marked.push_back(false);
  }
  printed.tables = {std::move(courses), std::move(members)};
  for (const auto& figure : SatisfactionFigures(context.profile, context.results.satisfaction))
    printed.figures << Text(figure.label) + QStringLiteral(": ") + QString::number(figure.value);
  // In Qt's formats MM is the month and mm the minutes, so the letter case matters.
  printed.footer = QStringLiteral("%1, generada el %2 a las %3")
                       .arg(printed.title, generated.toString(QStringLiteral("dd/MM/yyyy")),
                            generated.toString(QStringLiteral("HH:mm")));
  return printed;
}

// The positions are in this device's pixels and hold only for a device with the same page size and
// resolution.
std::vector<PrintedPage> LayOutPages(const PrintedResults& results, QPagedPaintDevice& device) {
  const PageBox page = MeasurePage(device);
  const double gap = kGapPoints * page.pointSize;
  PageFiller filler(page);
  filler.put({PrintedPiece::Title, -1, -1, 0, TextHeight(results.title, TitleFont(), page, device)}, gap);
  for (int p = 0; p < results.paragraphs.size(); ++p)
    filler.put(
        {PrintedPiece::Paragraph, -1, p, 0, TextHeight(results.paragraphs[p], TextFont(), page, device)},
        gap);
  for (int t = 0; t < static_cast<int>(results.tables.size()); ++t) {
    const PrintedTable& table = results.tables[static_cast<std::size_t>(t)];
    const double heading = TextHeight(table.heading, HeadingFont(), page, device);
    const double header = CellsHeight(table, table.headers, HeaderFont(), page, device);
    std::vector<double> rows;
    for (const QStringList& row : table.rows)
      rows.push_back(CellsHeight(table, row, TextFont(), page, device));
    // The table starts where its heading, header and first rows fit together.
    double start = heading + gap / 2 + header;
    // A table with fewer rows than kLeastRowsAtStart counts just those it has; an empty one needs
    // room only for its heading and header.
    for (std::size_t r = 0; r < rows.size() && r < static_cast<std::size_t>(kLeastRowsAtStart); ++r)
      start += rows[r];
    // At the top of a page the table starts there even if this block is too tall, since a new page
    // would give no more room.
    if (start > filler.room() && !filler.atTop()) filler.newPage();
    filler.put({PrintedPiece::Heading, t, -1, 0, heading}, gap / 2);
    filler.put({PrintedPiece::HeaderRow, t, -1, 0, header});
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      // The break is made here rather than left to put, which would start the page without
      // repeating the column headers.
      if (rows[static_cast<std::size_t>(r)] > filler.room()) {
        filler.newPage();
        filler.put({PrintedPiece::HeaderRow, t, -1, 0, header});
      }
      filler.put({PrintedPiece::Row, t, r, 0, rows[static_cast<std::size_t>(r)]});
    }
    filler.gap(gap);
  }
  // Table -1 tells PrintResults that this heading is «Resumen». The word is written in both places
  // and must stay the same, as its height is measured here.
  filler.put(
      {PrintedPiece::Heading, -1, -1, 0, TextHeight(QStringLiteral("Resumen"), HeadingFont(), page, device)},
      gap / 2);
  for (int f = 0; f < results.figures.size(); ++f)
    filler.put({PrintedPiece::Figure, -1, f, 0, TextHeight(results.figures[f], TextFont(), page, device)});
  return std::move(filler).pages();
}

QString FooterText(const PrintedResults& results, int page, int pages) {
  return QStringLiteral("%1 · página %2 de %3").arg(results.footer).arg(page).arg(pages);
}

void PrintResults(const PrintedResults& results, QPagedPaintDevice& device) {
  // The whole layout comes before painting because each footer states the total number of pages,
  // as in «página 2 de 5».
  const auto pages = LayOutPages(results, device);
  const PageBox page = MeasurePage(device);
  const double padding = kCellPaddingPoints * page.pointSize;
  QPainter painter(&device);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // The device already starts on its first page; calling newPage before that one would leave a
    // blank sheet.
    if (p > 0) device.newPage();
    for (const PrintedPiece& piece : pages[p].pieces) {
      const QRectF box(page.text.left(), piece.top, page.text.width(), piece.height);
      painter.setPen(Qt::black);
      // Without a brush, the cell outlines drawn by PaintCells leave the row's shading visible.
      painter.setBrush(Qt::NoBrush);
      switch (piece.kind) {
        case PrintedPiece::Title:
          painter.setFont(TitleFont());
          painter.drawText(box, Qt::TextWordWrap, results.title);
          break;
        case PrintedPiece::Paragraph:
          painter.setFont(TextFont());
          painter.drawText(box, Qt::TextWordWrap, results.paragraphs[piece.row]);
          break;
        case PrintedPiece::Figure:
          painter.setFont(TextFont());
          painter.drawText(box, Qt::TextWordWrap, results.figures[piece.row]);
          break;
        case PrintedPiece::Heading:
          painter.setFont(HeadingFont());
          painter.drawText(box, Qt::TextWordWrap,
                           piece.table >= 0 ? results.tables[static_cast<std::size_t>(piece.table)].heading
                                            : QStringLiteral("Resumen"));
          break;
        case PrintedPiece::HeaderRow:
        case PrintedPiece::Row: {
          const PrintedTable& table = results.tables[static_cast<std::size_t>(piece.table)];
          const bool header = piece.kind == PrintedPiece::HeaderRow;
          const auto columns = Columns(table, page.text, piece.top, piece.height);
          // A header piece has row -1, so the header test must come first to keep that index away
          // from marked.
          const bool marked = !header && table.marked[static_cast<std::size_t>(piece.row)];
          // The shading goes down before the cells, so their borders and text are painted over it.
          if (header || marked) painter.fillRect(box, header ? kHeaderBackground : kUncoveredBackground);
          painter.setFont(header ? HeaderFont() : TextFont());
          PaintCells(painter, table, header ? table.headers : table.rows[static_cast<std::size_t>(piece.row)],
                     columns, padding);
          break;
        }
      }
    }
    painter.setFont(FooterFont());
    painter.drawText(page.footer, Qt::AlignRight | Qt::AlignVCenter,
                     FooterText(results, static_cast<int>(p) + 1, static_cast<int>(pages.size())));
  }
}

QByteArray ResultsPdf(const PrintedResults& results, const QString& title) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    // The writer lives in its own block so that it is finished and destroyed before the buffer is
    // read, and while the buffer it writes to still exists.
    QPdfWriter writer(&pdf);
    // Page size and resolution must be set before PrintResults, which takes its measures from the
    // writer.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(Text(kProgramTitle));
    PrintResults(results, writer);
  }
  return pdf.data();
}

// The whole spreadsheet is formatted before ReplaceFile is called, and that call's Status goes
// back to the caller as it is.
Status WriteResultsSheet(const ResultsContext& context, const std::filesystem::path& file) {
  return ReplaceFile(file, FormatResultsSpreadsheet(context.generated.lists, context.results));
}

}  // namespace tarvelo
