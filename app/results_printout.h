#pragma once

// The results on paper, as a clerk hands them out (a PDF or the printer): the category and
// the report's place, the members without data, «Distribución» and «Docentes» as tables, and
// the figures of «Resumen». Each table repeats its header row on every page it runs onto and
// never starts at a page's foot with fewer than kLeastRowsAtStart rows (fewer only when it has
// fewer); every page ends in a footer with the category, the distribution's date and
// «página N de M». The sheet the window exports is here too.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

#include "data/result.h"
#include "results_context.h"

class QPagedPaintDevice;
class QPainter;

namespace tarvelo {

inline constexpr int kLeastRowsAtStart = 3;

// One table to print: its heading, header and rows (one text per column).
struct PrintedTable {
  QString heading;
  QStringList headers;
  std::vector<double> widths;  // each column's share of the page's width
  std::vector<int> numberColumns;
  std::vector<QStringList> rows;
  std::vector<bool> marked;  // rows that went to nobody, shaded
};

// What is printed, top to bottom.
struct PrintedResults {
  QString title;
  QStringList paragraphs;
  std::vector<PrintedTable> tables;
  QStringList figures;
  QString footer;  // "Distribución de Profesores, generada el 04/01/2027 a las 18:30"
};

[[nodiscard]] PrintedResults ResultsForPrinting(const ResultsContext& context, const QString& reportLine,
                                                const QDateTime& generated);

// Where each thing goes: per page, its pieces from top to bottom.
struct PrintedPiece {
  enum Kind { Title, Paragraph, Heading, HeaderRow, Row, Figure };
  Kind kind = Paragraph;
  int table = -1;  // HeaderRow and Row: the table
  int row = -1;    // Row: the table's row; Paragraph, Figure: the paragraph's or the figure's
  double top = 0;
  double height = 0;
};
struct PrintedPage {
  std::vector<PrintedPiece> pieces;
};

// Lays `results` out on the pages of `device` (its page size and resolution).
[[nodiscard]] std::vector<PrintedPage> LayOutPages(const PrintedResults& results, QPagedPaintDevice& device);
// "Distribución de Profesores, generada el …, página 2 de 5".
[[nodiscard]] QString FooterText(const PrintedResults& results, int page, int pages);

// Lays out and paints every page on `device`.
void PrintResults(const PrintedResults& results, QPagedPaintDevice& device);
// The PDF of `results`, titled `title`.
[[nodiscard]] QByteArray ResultsPdf(const PrintedResults& results, const QString& title);

// Writes the results' sheet (`exportar`'s bytes for what the window shows) to `file`.
[[nodiscard]] Status WriteResultsSheet(const ResultsContext& context, const std::filesystem::path& file);

}  // namespace tarvelo
