/*
 * Builds a pane that shows the satisfaction figures twice, side by side: as painted bars and as
 * selectable text. Both come from one SatisfactionFigures call, but the chart keeps its own copy
 * without the cost figures, while the text lists them too. The chart works out its geometry anew
 * at each paint, so it follows the widget's size and font with no stored layout to keep in step.
 */
#include "results_summary_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "assignment/satisfaction.h"
#include "texts.h"

namespace tarvelo {
namespace {

// The summary's turn figures as horizontal bars, drawn with the window's own painting.
class SatisfactionChart : public QWidget {
 public:
  explicit SatisfactionChart(std::vector<SatisfactionFigure> figures) {
    setObjectName(QStringLiteral("Grafico"));
    // Cost figures get no bar and stay out of the maximum that scales the others. Positions in
    // m_figures therefore count turn figures only.
    for (auto& figure : figures) {
      if (!figure.isCost) m_figures.push_back(std::move(figure));
    }
    setMinimumSize(320, 40 + 30 * static_cast<int>(m_figures.size()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    int labelWidth = 0;
    // Starts at 1 because it divides every bar's width: with all figures at zero the division
    // would otherwise be by zero.
    long long largest = 1;
    for (const auto& figure : m_figures) {
      labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ShortLabel(figure)));
      largest = std::max(largest, figure.value);
    }
    const int valueWidth = metrics.horizontalAdvance(QStringLiteral("00000"));
    const int left = 8 + labelWidth + 8;
    const int barSpace = std::max(10, width() - left - valueWidth - 16);
    // The rows share the height minus 8 pixels above and below, but never shrink under a text line
    // plus 10: six figures in 220 pixels get (220 - 16) / 6 = 34 each.
    const int rowHeight =
        std::max(metrics.height() + 10, (height() - 16) / std::max(1, static_cast<int>(m_figures.size())));
    int y = 8;
    for (std::size_t i = 0; i < m_figures.size(); ++i) {
      const auto& figure = m_figures[i];
      const QRect labelBox(8, y, labelWidth, rowHeight);
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(labelBox, Qt::AlignRight | Qt::AlignVCenter, ShortLabel(figure));
      // Multiplied before dividing, or the fraction would truncate to 0: 200 pixels of space,
      // value 3 and largest 12 give 50.
      const int barWidth = static_cast<int>(barSpace * figure.value / largest);
      // A small positive value can round down to 0 pixels, so it gets at least 2; a zero gets no
      // bar.
      const QRect bar(left, y + 4, std::max(barWidth, figure.value > 0 ? 2 : 0), rowHeight - 8);
      painter.fillRect(bar, BarColour(i));
      painter.drawText(QRect(bar.right() + 6, y, valueWidth + 8, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(figure.value));
      y += rowHeight;
    }
  }

 private:
  // "1ª opción", "Optativa", "Sin asignar", "Sin cubrir": the summary's label after "Turnos ".
  static QString ShortLabel(const SatisfactionFigure& figure) {
    QString label = Text(figure.label);
    // The bare "Turnos " must come last, since it matches the longer prefixes too and the loop
    // stops at the first hit.
    for (const char* prefix : {"Turnos asignados a la ", "Turnos de materias ", "Turnos "}) {
      if (label.startsWith(QString::fromUtf8(prefix))) {
        label = label.mid(QString::fromUtf8(prefix).size());
        break;
      }
    }
    if (!label.isEmpty()) label[0] = label[0].toUpper();
    return label;
  }
  // The options in blue, darker as they get worse; what went to nobody in orange.
  QColor BarColour(std::size_t i) const {
    const auto& label = m_figures[i].label;
    if (label.find("sin") != std::string::npos) return {217, 95, 2};
    // darker(100) leaves the colour as it is, so the first bar is the plain blue and the fourth
    // uses 145.
    return QColor(49, 130, 189).darker(100 + 15 * static_cast<int>(i));
  }

  std::vector<SatisfactionFigure> m_figures;
};

}  // namespace

QWidget* SummaryPane(const ResultsContext& context) {
  auto* pane = new QWidget;
  auto* layout = new QHBoxLayout(pane);
  const auto figures = SatisfactionFigures(context.profile, context.results.satisfaction);
  layout->addWidget(new SatisfactionChart(figures), 3);
  QString lines;
  for (const auto& figure : figures)
    lines += Text(figure.label) + ": " + QString::number(figure.value) + "\n";
  auto* numbers = new QLabel(lines.trimmed());
  numbers->setObjectName(QStringLiteral("Cifras"));
  numbers->setTextInteractionFlags(Qt::TextSelectableByMouse);
  numbers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(numbers, 2);
  return pane;
}

}  // namespace tarvelo
