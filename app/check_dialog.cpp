/*
 * Shows the check report of one category in a read-only text box and makes it again when the
 * selection changes or the clerk asks for it. Both signals lead to check(), which runs
 * CheckCategory on the selected profile and replaces the whole text. This happens in the slot
 * itself, so the window does not respond until the report is ready.
 */
#include "check_dialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "category_selector.h"
#include "check/data_check.h"
#include "texts.h"

namespace tarvelo {
namespace {

constexpr std::string_view kTitle = "Revisar los datos";
constexpr std::string_view kAgain = "Revisar de nuevo";

}  // namespace

CheckDialog::CheckDialog(std::filesystem::path dataFolder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(dataFolder)) {
  auto* top = StartCategoryDialog(this, QStringLiteral("Revisar"), kTitle, m_category);
  m_report = new QPlainTextEdit(this);
  m_report->setObjectName(QStringLiteral("Informe"));
  m_report->setReadOnly(true);
  m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The clerk may correct a list in an editor and look again without closing.
  auto* again = new QPushButton(Text(kAgain), this);
  again->setObjectName(QStringLiteral("RevisarDeNuevo"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_report, 1);
  auto* close = AddButtonRow(this, *layout, {again});
  resize(780, 520);

  connect(m_category, &QComboBox::currentIndexChanged, this, &CheckDialog::check);
  connect(again, &QPushButton::clicked, this, &CheckDialog::check);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // The selector took its first row before the signal was connected, so the first report has to be
  // asked for here.
  check();
}

void CheckDialog::check() {
  const CategoryProfile& profile = SelectedCategory(*m_category);
  m_report->setPlainText(Text(FormatCheckReport(profile, CheckCategory(profile, m_folder))));
}

}  // namespace tarvelo
