// The results on paper: a department of 60 members laid out on A4 pages, with as many
// courses as it takes for «Docentes» to start anywhere on a page, its foot included. Each
// page's first row of a table is its header, no table starts with fewer than three rows, and
// every page ends in its footer; the PDF has the pages laid out.

#include "results_printout.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <string>

#include "data/category_profile.h"
#include "data/data_paths.h"
#include "data/windows1252.h"
#include "testing/temp_folder.h"
#include "texts.h"

namespace tarvelo::testing {
namespace {

constexpr int kMembers = 60;

struct Department {
  GeneratedDistribution generated;
  DistributionResults results;
};

// Member i teaches course i + 1 (its first choice) while there are courses; the courses past
// the members go uncovered; the last member was never entered.
Department MakeDepartment(int courses) {
  Department d;
  auto& lists = d.generated.lists;
  lists.courses.emplace_back("NINGUNA");
  for (int c = 1; c <= courses; ++c) lists.courses.push_back("Materia de ejemplo n\xBA " + std::to_string(c));
  lists.regularCourseCount = courses;
  for (int i = 0; i < kMembers; ++i) {
    lists.staff.push_back("Apellido Nombre " + std::to_string(i + 1));
    MemberResult member{i, Windows1252ToUtf8(lists.staff.back()), 1, i + 1 < kMembers, {}, {}};
    if (i < courses) member.outcome = MemberOutcomeOf({{i + 1, 1}}, 0, 1);
    d.results.members.push_back(member);
  }
  d.results.withoutData = {kMembers - 1};
  for (int c = 1; c <= courses; ++c) {
    const bool taught = c <= kMembers;
    d.results.courses.push_back({c,
                                 Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(c)]),
                                 1,
                                 taught ? std::vector<int>{c - 1} : std::vector<int>{},
                                 taught ? 0 : 1,
                                 {}});
  }
  return d;
}

TEST(ResultsPrintout, TablesRepeatTheirHeaderAndNeverStartWithFewerThanThreeRows) {
  const CategoryProfile& prof = ProfileOf(CategoryKey::Prof);
  bool startedNearAFoot = false;  // the case the rule is for came up
  for (int courses = 1; courses <= 70; ++courses) {
    const Department d = MakeDepartment(courses);
    const ResultsContext context{prof, d.generated, d.results};
    const PrintedResults printed =
        ResultsForPrinting(context, QStringLiteral("Informe: C:\\Tarvelo\\DistProf.txt"),
                           QDateTime(QDate(2027, 1, 4), QTime(18, 30)));
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    const auto pages = LayOutPages(printed, writer);
    const std::string label = std::to_string(courses) + " courses";
    ASSERT_GE(pages.size(), 2U) << label;

    double bottom = 0;  // the lowest a piece reaches on any page: the foot of the text
    for (const auto& page : pages)
      bottom = std::max(bottom, page.pieces.back().top + page.pieces.back().height);
    std::vector<int> rowsSeen(printed.tables.size(), 0);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const auto& pieces = pages[p].pieces;
      std::vector<bool> onPage(printed.tables.size(), false);
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        const PrintedPiece& piece = pieces[k];
        if (piece.table < 0) continue;
        const auto t = static_cast<std::size_t>(piece.table);
        if (!onPage[t]) {
          onPage[t] = true;
          // A table's first piece on a page: its heading (then its header) or its header again.
          EXPECT_TRUE(piece.kind == PrintedPiece::HeaderRow ||
                      (piece.kind == PrintedPiece::Heading && k + 1 < pieces.size() &&
                       pieces[k + 1].kind == PrintedPiece::HeaderRow))
              << label << ", page " << p + 1 << ": table " << t << " starts without its header";
        }
        if (piece.kind == PrintedPiece::Heading) {
          int rows = 0;
          for (std::size_t j = k + 1; j < pieces.size(); ++j)
            rows += pieces[j].table == piece.table && pieces[j].kind == PrintedPiece::Row;
          const int table = static_cast<int>(printed.tables[t].rows.size());
          EXPECT_GE(rows, std::min(kLeastRowsAtStart, table))
              << label << ", page " << p + 1 << ": table " << t;
          // Moved to the next page though its heading, header and first row had room at the
          // previous one's foot.
          if (k == 0 && p > 0 && rows > 0) {
            const auto& before = pages[p - 1].pieces.back();
            const double start = pieces[0].height + pieces[1].height + pieces[2].height;
            startedNearAFoot = startedNearAFoot || bottom - (before.top + before.height) > start;
          }
        }
        if (piece.kind == PrintedPiece::Row) {
          EXPECT_EQ(piece.row, rowsSeen[t]) << label << ": every row once, in order";
          rowsSeen[t] = piece.row + 1;
        }
      }
    }
    for (std::size_t t = 0; t < printed.tables.size(); ++t)
      EXPECT_EQ(rowsSeen[t], static_cast<int>(printed.tables[t].rows.size())) << label << ": table " << t;
    EXPECT_EQ(
        FooterText(printed, 2, static_cast<int>(pages.size())),
        QStringLiteral("Distribución de Profesores, generada el 04/01/2027 a las 18:30 · página 2 de %1")
            .arg(pages.size()));
  }
  EXPECT_TRUE(startedNearAFoot) << "some department put «Docentes» on a page of its own";
}

TEST(ResultsPrintout, ThePdfHasThePagesLaidOutEachWithItsFooter) {
  const CategoryProfile& prof = ProfileOf(CategoryKey::Prof);
  const Department d = MakeDepartment(40);
  const ResultsContext context{prof, d.generated, d.results};
  const PrintedResults printed = ResultsForPrinting(context, QStringLiteral("Informe: DistProf.txt"),
                                                    QDateTime(QDate(2027, 1, 4), QTime(9, 5)));
  EXPECT_EQ(printed.paragraphs.value(1), QStringLiteral("1 de 60 docentes sin datos: «Apellido Nombre 60»."));
  EXPECT_EQ(printed.tables.at(1).rows.back().value(2), QStringLiteral("sin datos"));
  EXPECT_EQ(printed.tables.at(1).rows.back().value(1), QString()) << "no turns entered, not 0";

  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  QPdfWriter writer(&sink);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(300);
  const auto pages = LayOutPages(printed, writer).size();
  const QByteArray pdf = ResultsPdf(printed, QStringLiteral("Resultado"));
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  const auto pageObjects =
      QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
  EXPECT_EQ(pageObjects, static_cast<qsizetype>(pages));
}

// Read back from the PDF itself, where poppler's pdftotext is installed: on every page, the
// first line of a table is its header, and the footer counts the pages.
TEST(ResultsPrintout, ThePdfReadBackHasAHeaderAtTheTopOfEveryTableOnEveryPage) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const CategoryProfile& prof = ProfileOf(CategoryKey::Prof);
  const Department d = MakeDepartment(45);
  const ResultsContext context{prof, d.generated, d.results};
  const PrintedResults printed = ResultsForPrinting(context, QStringLiteral("Informe: DistProf.txt"),
                                                    QDateTime(QDate(2027, 1, 4), QTime(9, 5)));
  const TempFolder folder;
  const QByteArray pdf = ResultsPdf(printed, QStringLiteral("Resultado"));
  const auto file =
      folder.write("resultado.pdf", std::string(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  QProcess read;
  read.start(pdftotext, {QStringLiteral("-layout"), Text(PathText(file)), QStringLiteral("-")});
  ASSERT_TRUE(read.waitForFinished(30000));
  const QStringList pages =
      QString::fromUtf8(read.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 2);
  const QRegularExpression header(
      QStringLiteral("^(Materia\\s+Turnos\\s+Docentes\\s+Sin cubrir|Docente\\s+Turnos\\s+Obtuvo)$"));
  const QRegularExpression row(QStringLiteral("^(Materia de ejemplo|Apellido Nombre)"));
  for (int p = 0; p < pages.size(); ++p) {
    bool inTable = false;
    for (const QString& raw : pages[p].split(QLatin1Char('\n'))) {
      const QString line = raw.trimmed();
      if (header.match(line).hasMatch()) inTable = true;
      if (row.match(line).hasMatch()) {
        EXPECT_TRUE(inTable) << "page " << p + 1 << ": «" << line.toStdString() << "» before any header";
      }
      if (line.isEmpty() || line == QStringLiteral("Docentes")) inTable = false;
    }
    EXPECT_TRUE(pages[p].contains(QStringLiteral("página %1 de %2").arg(p + 1).arg(pages.size()))) << p + 1;
  }
}

}  // namespace
}  // namespace tarvelo::testing
