#include "help_window.h"

#include <QDir>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "data/data_paths.h"
#include "look.h"
#include "texts.h"

namespace tarvelo {
namespace {

constexpr std::string_view kTitle = "Ayuda de Tarvelo";
constexpr std::string_view kNotFound =
    "<h2>No se encontró la guía del usuario</h2>"
    "<p>La guía viene con el programa, pero no está en ninguno de los lugares donde se buscó:</p><ul>%1</ul>"
    "<p>Vuelva a instalar Tarvelo, o copie la carpeta <b>guia</b> del paquete junto al programa.</p>";

// The guide's pictures are of whole windows, some wider than the guide's window: shown no wider
// than this, they and the text never make it scroll sideways.
constexpr int kWidestPicture = 720;
// Lines of commands and of what they print wrap rather than run past the window's edge.
constexpr std::string_view kGuideStyle = "pre { white-space: pre-wrap; }";

class GuideBrowser final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl& name) override {
    QVariant resource = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource) return resource;
    QImage picture = resource.typeId() == QMetaType::QImage ? resource.value<QImage>()
                                                            : QImage::fromData(resource.toByteArray());
    if (picture.isNull() || picture.width() <= kWidestPicture) return resource;
    return picture.scaledToWidth(kWidestPicture, Qt::SmoothTransformation);
  }
};

}  // namespace

HelpWindow::HelpWindow(const std::filesystem::path& programFolder, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Ayuda"));
  setWindowFlag(Qt::Window);
  setWindowTitle(Text(kTitle));
  setWindowIcon(ProgramIcon());
  m_browser = new GuideBrowser(this);
  m_browser->document()->setDefaultStyleSheet(Text(kGuideStyle));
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
    places += QStringLiteral("<li>%1</li>").arg(ShownPath(place).toHtmlEscaped());
  }
  m_browser->setHtml(Text(kNotFound).arg(places));
}

}  // namespace tarvelo
