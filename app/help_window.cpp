/*
 * Shows the installed user guide in a text browser that fills the window. The constructor does all
 * the work: it loads the guide if InstalledUserGuide finds one, and otherwise builds a page
 * listing the places from UserGuidePlaces.
 */
#include "help_window.h"

#include <QDir>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "data/data_paths.h"
#include "look.h"

namespace tarvelo {
namespace {

constexpr std::string_view kTitle = "Ayuda de Tarvelo";
constexpr std::string_view kNotFound =
    "<h2>No se encontró la guía del usuario</h2>"
    "<p>La guía viene con el programa, pero no está en ninguno de los lugares donde se buscó:</p><ul>%1</ul>"
    "<p>Vuelva a instalar Tarvelo, o copie la carpeta <b>guia</b> del paquete junto al programa.</p>";

}  // namespace

HelpWindow::HelpWindow(const std::filesystem::path& programFolder, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Ayuda"));
  // Without this flag a HelpWindow given a parent would be drawn inside it instead of as a window
  // of its own.
  setWindowFlag(Qt::Window);
  setWindowTitle(Text(kTitle));
  setWindowIcon(ProgramIcon());
  m_browser = new QTextBrowser(this);
  m_browser->setObjectName(QStringLiteral("Guia"));
  m_browser->setOpenExternalLinks(
      true);  // a web address goes to the browser; the guide's own pages stay here
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  resize(820, 640);

  if (const auto guide = InstalledUserGuide(programFolder)) {
    m_browser->setSource(QUrl::fromLocalFile(Text(PathText(*guide))));
    return;
  }
  QString places;
  for (const auto& place : UserGuidePlaces(programFolder)) {
    // The path is escaped because it goes into HTML: a folder named "A&B" has to become "A&amp;B"
    // to be shown as written.
    places +=
        QStringLiteral("<li>%1</li>").arg(QDir::toNativeSeparators(Text(PathText(place))).toHtmlEscaped());
  }
  m_browser->setHtml(Text(kNotFound).arg(places));
}

}  // namespace tarvelo
