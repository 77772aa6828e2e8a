/*
 * Sets the Spanish locale and Qt's translations, and converts between UTF-8, Qt strings and
 * filesystem paths.
 */
#include "texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "data/data_paths.h"

namespace tarvelo {

void SpeakSpanish() {
  const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
  QLocale::setDefault(spanish);
  // qtbase_es.qm holds every text of the widgets the program uses.
  static QTranslator qtTexts;
  for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
    // For es_AR this tries qtbase_es_AR before qtbase_es; if neither folder has one, only dates
    // and numbers turn Spanish.
    if (qtTexts.load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      // Qt keeps just the pointer, hence the static translator.
      QCoreApplication::installTranslator(&qtTexts);
      return;
    }
  }
}

QString Text(std::string_view utf8) {
  // The size is passed because a string_view need not end in a null.
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString ShownPath(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(Text(PathText(path)));
}

std::filesystem::path PathFromQt(const QString& path) {
  // Going through UTF-16 keeps accented names intact on Windows, whatever its code page.
  return std::filesystem::path(QDir::toNativeSeparators(QDir::cleanPath(path)).toStdU16String());
}

}  // namespace tarvelo
