// How the program settles its data folder before the menu: the menu's line naming it, the
// chooser that appears when there is none (offscreen), remembering the choice in a settings
// file of the test's own, and a command-line folder that is not there.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <functional>

#include "data/data_paths.h"
#include "data/remembered_folder.h"
#include "data_folder_chooser.h"
#include "gui_test_support.h"
#include "menu_window.h"
#include "texts.h"

namespace tarvelo::testing {
namespace {

namespace fs = std::filesystem;

// Expected texts and typed paths both go through here, so a path held with forward slashes
// compares as backslashes on Windows and stays unchanged elsewhere. QString::fromStdString reads
// UTF-8, so names with accents survive only while PathText hands over UTF-8.
QString Native(const fs::path& folder) {
  return QDir::toNativeSeparators(QString::fromStdString(PathText(folder)));
}

// Binary mode keeps line ends as given: in text mode Windows would write "Beto\r\n" as
// "Beto\r\r\n", and the byte comparison in the «Depto» case would fail. The temporary stream
// closes at the end of the statement, so the bytes can be read back as soon as this returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A program whose own folder holds no lists, remembering in a settings file of its own.
class ChooserTest : public ::testing::Test {
 protected:
  // These have to stay above the members below: members are initialised in the order they are
  // declared, and settingsFile is built from settings.path().
  TempFolder programFolder, settings, work;
  MessageCollector messages;
  // Just a path at first: nothing in the fixture creates the file, so a test can take its absence
  // afterwards as proof that no folder was remembered.
  fs::path settingsFile = settings.path() / "Tarvelo" / "Tarvelo.ini";
  // A copy of the sample beside the other folders: under wine the source tree is on the
  // drive that maps the whole host, where Qt's folder dialog cannot look.
  TempFolder sampleCopy;
  // The initialiser copies the files while the fixture is being built, which is why sampleCopy is
  // declared just above: the other way round its path would be read before it exists.
  fs::path sample = CopiedSample(sampleCopy);
  // A department's folder to choose (the sample itself is only ever copied).
  TempFolder departmentCopy;
  // A second copy with the same lists but another path. The path held in `sample` is refused as a
  // data folder, so a test that needs an acceptable department picks this one.
  fs::path department = CopiedSample(departmentCopy);

  // Static because it runs from member initialisers, before the fixture is complete, and needs
  // nothing but its argument. The copy goes into a subfolder named «ejemplo», the ending the
  // menu's line is later checked for.
  static fs::path CopiedSample(const TempFolder& into) {
    const auto copy = into.path() / "ejemplo";
    CopyFolderInto(SourceDir() / "examples", copy);
    return copy;
  }

  // Starts with no command-line folder; the test that needs one sets `commandLine` on the returned
  // value. The paths are the same at each call, so a second program started from a new search()
  // reads the settings file the first one wrote.
  DataFolderSearch search() const { return {std::nullopt, programFolder.path(), settingsFile, sample}; }

  // `ended` is connected before start() because a start can end the program by itself, as with a
  // command-line folder that does not exist; connected later, the signal would be missed. The
  // lambda writes to the fixture, which outlives the program the test body holds.
  std::unique_ptr<Program> started(DataFolderSearch search) {
    auto program = std::make_unique<Program>(std::move(search));
    QObject::connect(program.get(), &Program::ended, [this] { ended = true; });
    program->start();
    return program;
  }

  // Presses the chooser's `button`, picks `folder` in the folder dialog that opens: opens
  // it to choose an existing folder, or types its name to make a new one.
  static void pick(Program& program, const QString& button, const fs::path& folder) {
    // An ASSERT here leaves this helper, not the test that called it, so callers still check the
    // outcome themselves: the menu, a message or the field that should have changed.
    DataFolderChooser* chooser = program.chooser();
    ASSERT_NE(chooser, nullptr);
    Click(*chooser, button);
    ASSERT_TRUE(
        WaitFor([&] { return chooser->folderDialog() != nullptr && chooser->folderDialog()->isVisible(); }));
    QFileDialog* dialog = chooser->folderDialog();
    // To open an existing folder the dialog is moved into it and accepted with nothing selected.
    // To name a new one it is moved to the parent and the last part is typed: for
    // work/Departamento, the directory is work and the name Departamento.
    if (dialog->acceptMode() == QFileDialog::AcceptOpen) {
      dialog->setDirectory(Native(folder));
    } else {
      dialog->setDirectory(Native(folder.parent_path()));
      dialog->selectFile(QString::fromStdString(PathText(folder.filename())));
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // QDialogButtonBox::button gives null for a standard button the box does not have, so Open is
    // tried first and Save after it; which of them exists depends on the accept mode handled
    // above.
    QPushButton* accept = buttons->button(QDialogButtonBox::Open);
    if (accept == nullptr) accept = buttons->button(QDialogButtonBox::Save);
    ASSERT_NE(accept, nullptr);
    QTest::mouseClick(accept, Qt::LeftButton);
    QApplication::processEvents();
  }

  // Set by the lambda in started() and never put back to false, so it tells that some program of
  // this test has ended, not which one.
  bool ended = false;
};

// Follows a first run from nothing to a remembered folder. The sample in the search does not count
// as a data folder by itself, so the chooser comes up; after the choice the menu, dataFolder() and
// the settings file must agree on the same path.
TEST_F(ChooserTest, WithNoListsAndNothingRememberedTheChooserAppearsAndTheSampleOpensTheMenu) {
  auto program = started(search());
  ASSERT_NE(program->chooser(), nullptr);
  EXPECT_TRUE(program->chooser()->isVisible());
  EXPECT_FALSE(program->menu().isVisible());
  const auto* heading = program->chooser()->findChild<QLabel*>("Heading");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), QString::fromUtf8("Elija la carpeta con las listas del departamento"));
  // The label about the previous folder exists in the chooser but stays hidden, since no folder
  // was remembered that could have lost its lists. The next test covers the case where it shows.
  EXPECT_FALSE(program->chooser()->findChild<QLabel*>("CarpetaAnterior")->isVisible());
  // An installed program (its sample beside it) has no lists beside it to speak of.
  EXPECT_THAT(program->chooser()->findChild<QLabel*>("Explicacion")->text().toStdString(),
              ::testing::StartsWith("Tarvelo necesita una carpeta con las listas del departamento ("));

  pick(*program, "ElegirCarpeta", department);

  ASSERT_TRUE(WaitFor([&] { return program->menu().isVisible(); }));
  EXPECT_EQ(program->dataFolder(), department);
  // Waited for apart from the menu: the menu being visible does not say that the program has
  // already let go of its chooser.
  EXPECT_TRUE(WaitFor([&] { return program->chooser() == nullptr; }));
  EXPECT_TRUE(messages.seen().empty());
  EXPECT_EQ(ReadRememberedFolder(settingsFile), department);

  // Next time the remembered folder opens the menu at once.
  auto again = started(search());
  // There is no WaitFor here on purpose: with a good folder remembered, start() by itself must
  // have opened the menu.
  EXPECT_EQ(again->chooser(), nullptr);
  EXPECT_TRUE(again->menu().isVisible());
  EXPECT_EQ(again->dataFolder(), department);
}

TEST_F(ChooserTest, ARememberedFolderThatLostItsListsIsNamedAndAnotherCanBeChosen) {
  const auto gone = work.path() / "compartida";
  // The temporary QSettings is destroyed at the end of the statement, which writes the file to
  // disk, so the program started next finds the entry. `gone` is never created, which makes it a
  // remembered folder without lists.
  QSettings(QString::fromStdString(PathText(settingsFile)), QSettings::IniFormat)
      .setValue("carpetaDeDatos", QString::fromStdString(PathText(gone)));

  auto program = started(search());
  ASSERT_NE(program->chooser(), nullptr);
  const auto* lost = program->chooser()->findChild<QLabel*>("CarpetaAnterior");
  ASSERT_NE(lost, nullptr);
  EXPECT_TRUE(lost->isVisible());
  EXPECT_TRUE(lost->text().startsWith(
      QString::fromUtf8("La carpeta elegida la última vez, %1, ya no tiene las listas").arg(Native(gone))));
  pick(*program, "ElegirCarpeta", department);
  ASSERT_TRUE(WaitFor([&] { return program->menu().isVisible(); }));
  // The new choice must replace the lost one in the settings file; otherwise the next start would
  // complain about the same folder again.
  EXPECT_EQ(ReadRememberedFolder(settingsFile), department);
}

TEST_F(ChooserTest, AFolderWithoutListsIsRefusedAndTheChooserStays) {
  // The file makes the folder non-empty. Without it the chooser would answer with its message for
  // empty folders, which also fills in the new-folder field, and this test would be about another
  // case.
  work.write("notas.txt", "");
  auto program = started(search());
  pick(*program, "ElegirCarpeta", work.path());

  // Asserted rather than expected, because the next check reads texts()[0], which needs a message
  // to be there.
  ASSERT_TRUE(WaitFor([&] { return messages.seen().size() == 1; }));
  EXPECT_EQ(messages.texts()[0],
            QString::fromUtf8("La carpeta %1 no tiene ninguna de las listas del departamento. "
                              "Elija la carpeta que las tiene, o copie el ejemplo en una carpeta nueva.")
                .arg(Native(work.path())));
  EXPECT_TRUE(program->chooser()->isVisible());
  EXPECT_FALSE(program->menu().isVisible());
  EXPECT_FALSE(fs::exists(settingsFile));
}

// The sample the program ships is copied, never worked in: chosen, or typed as the new
// folder, it is refused and left as it is.
TEST_F(ChooserTest, TheInstalledSampleItselfIsNeverTheDataFolder) {
  // Names the state of the sample before both attempts, so that the last line can show that
  // neither the refused choice nor the refused copy added, removed or changed a file.
  const auto before = FolderFiles(sample);
  auto program = started(search());
  pick(*program, "ElegirCarpeta", sample);

  ASSERT_TRUE(WaitFor([&] { return messages.seen().size() == 1; }));
  EXPECT_TRUE(messages.texts()[0].startsWith(
      QString::fromUtf8("La carpeta %1 es el ejemplo que trae el programa").arg(Native(sample))))
      << messages.texts()[0].toStdString();

  // The second way to the same refusal: the sample's own path typed as the destination of the
  // copy. Accepting it would copy the sample onto itself.
  Child<QLineEdit>(*program->chooser(), "CarpetaNueva")->setText(Native(sample));
  Click(*program->chooser(), "CopiarEjemplo");
  // Counts from two because the message of the first refusal is still in the collector; the text
  // is then taken from the back of the list.
  ASSERT_TRUE(WaitFor([&] { return messages.seen().size() >= 2; }));
  EXPECT_TRUE(messages.texts().back().contains(QString::fromUtf8("es el ejemplo que trae el programa")))
      << messages.texts().back().toStdString();
  EXPECT_TRUE(program->chooser()->isVisible());
  EXPECT_FALSE(program->menu().isVisible());
  EXPECT_FALSE(fs::exists(settingsFile));
  EXPECT_EQ(FolderFiles(sample), before);
}

// The hint for an empty folder can be followed: the folder is put where the sample would
// go, and «Copiar el ejemplo» copies it there.
TEST_F(ChooserTest, AnEmptyFolderChosenIsOfferedForTheSample) {
  const auto empty = work.path() / "Vacia";
  fs::create_directories(empty);
  auto program = started(search());
  pick(*program, "ElegirCarpeta", empty);

  ASSERT_TRUE(WaitFor([&] { return messages.seen().size() == 1; }));
  EXPECT_EQ(
      messages.texts()[0],
      QString::fromUtf8("La carpeta %1 está vacía: no tiene ninguna de las listas del departamento. Elija "
                        "la carpeta que las tiene, o pulse «Copiar el ejemplo» para copiar allí el ejemplo "
                        "(ya quedó escrita como carpeta nueva).")
          .arg(Native(empty)));
  // The refusal has already put the empty folder's path in the field, so the click that follows
  // needs no typing.
  EXPECT_EQ(Child<QLineEdit>(*program->chooser(), "CarpetaNueva")->text(), Native(empty));
  Click(*program->chooser(), "CopiarEjemplo");
  ASSERT_TRUE(WaitFor([&] { return program->menu().isVisible(); }));
  EXPECT_EQ(program->dataFolder(), empty);
  EXPECT_EQ(ReadFileBytes(empty / "Profes.txt"), ReadFileBytes(sample / "Profes.txt"));
}

// What «Copiar el ejemplo» does with the folder typed: copies the sample into a new or empty
// folder; takes a department's folder as it is, never copying the sample inside it; refuses
// a folder that holds other things, copying nothing.
TEST_F(ChooserTest, TheSampleGoesOnlyIntoANewOrEmptyFolder) {
  // The list is built once and holds paths relative to the sample, so the same entry can be joined
  // to the sample and to any destination when the bytes are compared.
  const auto sampleFiles = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(sample)) {
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), sample));
    }
    return files;
  }();
  // An empty list would let holdsTheSample() return true for any folder, and the checks of the
  // copy would pass without comparing anything.
  ASSERT_FALSE(sampleFiles.empty());
  const auto holdsTheSample = [&](const fs::path& folder) {
    for (const auto& file : sampleFiles) {
      if (ReadFileBytes(folder / file) != ReadFileBytes(sample / file)) return false;
    }
    return true;
  };
  // An empty `message` means that none may appear. A message does not imply a refusal: «Depto»
  // opens the menu and still explains that the sample was not copied. «Nueva/Departamento» also
  // asks for a parent folder that does not exist yet.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    bool opens;
    QString message;  // %1: the folder
  };
  const Case cases[] = {
      {"Nueva/Departamento", [](const fs::path&) {}, true, {}},
      {"Vacia", [](const fs::path& f) { fs::create_directories(f); }, true, {}},
      {"Depto",
       [](const fs::path& f) {
         fs::create_directories(f);
         WriteBytes(f / "Profes.txt", "Beto\r\n");
       },
       true,
       QString::fromUtf8("La carpeta %1 ya tiene las listas de un departamento: Tarvelo trabaja en ella tal "
                         "como está (el ejemplo no se copió).")},
      {"Otra",
       [](const fs::path& f) {
         fs::create_directories(f);
         WriteBytes(f / "notas.txt", "mis notas");
       },
       false,
       QString::fromUtf8(
           "%1 ya existe y no es una carpeta vacía ni tiene las listas del departamento: el ejemplo "
           "se copia solo en una carpeta nueva o vacía, para no mezclarlo con otros archivos. "
           "Escriba otro nombre.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so messages and the remembered folder have to go before each.
    // With the settings file left from «Nueva/Departamento», the next program would open the menu
    // at once and have no chooser to test.
    messages.clear();
    fs::remove(settingsFile);
    const auto folder = work.path() / c.name;
    c.prepare(folder);
    auto program = started(search());
    ASSERT_NE(program->chooser(), nullptr);
    Type(*program->chooser(), "CarpetaNueva", Native(folder));
    Click(*program->chooser(), "CopiarEjemplo");
    QApplication::processEvents();
    // Compares the whole list, so an extra message fails the case as surely as a missing one.
    EXPECT_EQ(messages.texts(),
              c.message.isEmpty() ? QStringList{} : QStringList{c.message.arg(Native(folder))});
    EXPECT_EQ(program->menu().isVisible(), c.opens);
    if (c.opens) {
      EXPECT_EQ(program->dataFolder(), folder);
      EXPECT_EQ(ReadRememberedFolder(settingsFile), folder);
    } else {
      EXPECT_TRUE(program->chooser()->isVisible());
      EXPECT_FALSE(fs::exists(settingsFile));
    }
    if (std::string(c.name) == "Depto") {
      EXPECT_EQ(ReadFileBytes(folder / "Profes.txt"), "Beto\r\n");
      // The folder was prepared with one file, so one entry afterwards shows that nothing was
      // added. Beto's list is also compared by bytes, which catches a sample list written over it.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
          << "nothing copied";
    } else if (std::string(c.name) == "Otra") {
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
          << "nothing copied";
    } else {
      EXPECT_TRUE(holdsTheSample(folder));
    }
  }
}

TEST_F(ChooserTest, ReturnInTheNewFolderCopiesTheSampleAndOpensNoFolderDialog) {
  const auto fresh = work.path() / "Departamento";
  auto program = started(search());
  DataFolderChooser* chooser = program->chooser();
  ASSERT_NE(chooser, nullptr);
  Type(*chooser, "CarpetaNueva", Native(fresh));
  QTest::keyClick(Child<QLineEdit>(*chooser, "CarpetaNueva"), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return program->menu().isVisible(); }));
  EXPECT_EQ(program->dataFolder(), fresh);
  EXPECT_TRUE(WaitFor([&] { return program->chooser() == nullptr; }));
  EXPECT_TRUE(messages.seen().empty());
  // By now the chooser is gone and cannot be asked for its folderDialog(), so the search goes
  // through all top-level windows for a file dialog that Return might have opened.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(qobject_cast<QFileDialog*>(window) != nullptr && window->isVisible());
  }
}

TEST_F(ChooserTest, ExaminarPlacesTheNewFolderInAnEmptyFolderOrInsideAnother) {
  auto program = started(search());
  DataFolderChooser* chooser = program->chooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(Child<QLineEdit>(*chooser, "CarpetaNueva")->text(), Native(DefaultNewDataFolder()));

  // A file inside makes «Proyectos» a folder in use, so the proposal becomes a new «Tarvelo»
  // within it. «Vacia», which holds nothing, is proposed as it is.
  work.write("Proyectos/notas.txt", "");
  pick(*program, "Examinar", work.path() / "Proyectos");
  EXPECT_EQ(Child<QLineEdit>(*chooser, "CarpetaNueva")->text(),
            Native(work.path() / "Proyectos" / "Tarvelo"));

  fs::create_directories(work.path() / "Vacia");
  // The previous dialog must be gone before the next pick(), whose wait would otherwise be able to
  // find the old one still there.
  ASSERT_TRUE(WaitFor([&] { return chooser->folderDialog() == nullptr; }));
  pick(*program, "Examinar", work.path() / "Vacia");
  EXPECT_EQ(Child<QLineEdit>(*chooser, "CarpetaNueva")->text(), Native(work.path() / "Vacia"));
  EXPECT_TRUE(messages.seen().empty());
}

TEST(DefaultNewDataFolder, IsTarveloInTheDocumentsOnWindowsAndInTheHomeFolderElsewhere) {
#ifdef _WIN32
  const QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
  const QString base = QDir::homePath();
#endif
  EXPECT_EQ(DefaultNewDataFolder(), PathFromQt(base + QStringLiteral("/Tarvelo")));
}

// Leaving through the chooser gives exit code 1, the same as a start that fails on its
// command-line folder, and leaves no settings file behind.
TEST_F(ChooserTest, QuittingEndsTheProgramAndRemembersNothing) {
  auto program = started(search());
  Click(*program->chooser(), "Salir");
  EXPECT_TRUE(ended);
  EXPECT_EQ(program->exitCode(), 1);
  EXPECT_FALSE(program->menu().isVisible());
  EXPECT_FALSE(fs::exists(settingsFile));
}

// Whatever the folder's name, the window program writes it through Qt's settings and reads
// it back, and so does tarvelo-cli's reader of the same file.
TEST_F(ChooserTest, AnyFolderNameIsRememberedExactly) {
  // The names hold characters an INI file gives a meaning to: a leading blank, «@», «;», «=», «#»,
  // a comma, and letters outside ASCII. The literal with «ñ» is split because a hexadecimal escape
  // takes in every hex digit that follows, and the «a» of "and" is one.
  std::vector<const char*> names = {"Mi Carpeta",
                                    "\xC3\xB1"
                                    "and\xC3\xBA, 2027",
                                    " con blancos",
                                    "@arroba",
                                    "a;b=c",
                                    "#numeral"};
#ifndef _WIN32
  // Names Windows does not allow: a final blank, a double quote, a backslash.
  names.insert(names.end(), {" blanco final ", "comillas \"dobles\"", "barra\\invertida"});
#endif
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Writing the list creates the folder with something the chooser accepts; write() returns the
    // file's path, so its parent is the folder to pick.
    const auto folder = work.write(fs::path(name) / "Profes.txt", "Ana\r\n").parent_path();
    fs::remove(settingsFile);
    auto program = started(search());
    pick(*program, "ElegirCarpeta", folder);
    ASSERT_TRUE(WaitFor([&] { return program->menu().isVisible(); }));
    EXPECT_EQ(ReadRememberedFolder(settingsFile), folder);
    // The same entry is read in three ways: by ReadRememberedFolder, by Qt's own settings class,
    // and by a new program that opens on it. A quoting rule that suits just one of them fails
    // here.
    const QSettings qt(QString::fromStdString(PathText(settingsFile)), QSettings::IniFormat);
    EXPECT_EQ(qt.value("carpetaDeDatos").toString(), QString::fromStdString(PathText(folder)));
    EXPECT_EQ(started(search())->dataFolder(), folder);
  }
}

TEST_F(ChooserTest, ACommandLineFolderThatIsNotThereIsReportedAndEndsTheProgram) {
  auto withLists = search();
  // Puts lists beside the program, a folder that could otherwise serve. The start must still fail,
  // which shows that a wrong command-line folder is not quietly replaced by the next place in the
  // search.
  programFolder.write("Profes.txt", "Ana\r\n");
  withLists.commandLine = work.path() / "no-existe";

  auto program = started(withLists);

  EXPECT_EQ(messages.texts(),
            QStringList{QString::fromUtf8("Carpeta de datos %1: no existe.")
                            .arg(QString::fromStdString(PathText(work.path() / "no-existe")))});
  EXPECT_TRUE(ended);
  EXPECT_EQ(program->exitCode(), 1);
  EXPECT_FALSE(program->menu().isVisible());
  EXPECT_EQ(program->chooser(), nullptr);
}

TEST_F(ChooserTest, MenuNamesTheDataFolderInOneLine) {
  auto program = started(search());
  pick(*program, "ElegirCarpeta", department);
  ASSERT_TRUE(WaitFor([&] { return program->menu().isVisible(); }));
  const auto* line = program->menu().findChild<QLabel*>("CarpetaDeDatos");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->text().startsWith(QString::fromUtf8("Carpeta de datos: ")));
  // Only the two ends of the line are checked, because the path of a temporary folder may be long
  // enough to be shortened in the middle; the tooltip has to hold all of it.
  EXPECT_TRUE(line->text().endsWith(QStringLiteral("ejemplo")));
  EXPECT_EQ(line->toolTip(), Native(department));

  // A short path is shown whole.
  const auto shortPath = sample.root_path() / "Datos";
  // setDataFolder() is called directly to try the text alone, so neither this path nor the long
  // one below has to exist on disk.
  program->menu().setDataFolder(shortPath);
  EXPECT_EQ(line->text(), QString::fromUtf8("Carpeta de datos: %1").arg(Native(shortPath)));

  // A long path is shortened in the middle to fit; the tooltip keeps it whole.
  const auto deep = work.path() / std::string(120, 'x') / "fin";
  program->menu().setDataFolder(deep);
  EXPECT_TRUE(line->text().startsWith(QString::fromUtf8("Carpeta de datos: ")));
  EXPECT_TRUE(line->text().endsWith(QStringLiteral("fin")));
  // U+2026 is the single ellipsis character. The text is then measured with the label's own font,
  // so the check holds whatever font and width the machine gives it.
  EXPECT_TRUE(line->text().contains(QChar(0x2026)));
  EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
  EXPECT_EQ(line->toolTip(), Native(deep));
}

TEST(ReadCommandLine, TakesOneFolderMadeAbsolute) {
  const fs::path here = QDir::current().filesystemAbsolutePath();
  struct Case {
    QStringList arguments;
    bool valid;
    std::optional<fs::path> folder;
  };
  // The path with «..» loses «2027» and its final slash, giving /srv/depto/2028; «./datos/.» gives
  // the same folder as «datos». No argument at all is valid and leaves the folder unset, while two
  // folders or an option are refused.
  const Case cases[] = {
      {{}, true, std::nullopt},
      {{"datos"}, true, here / "datos"},
      // On Windows the folder is on the drive of the current folder.
      {{"/srv/depto/2027/../2028/"}, true, fs::path(here.root_name().string() + "/srv/depto/2028")},
      {{"./datos/."}, true, here / "datos"},
      {{"datos", "otros"}, false, std::nullopt},
      {{"--help"}, false, std::nullopt},
      {{""}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = ReadCommandLine(c.arguments);
    EXPECT_EQ(read.valid, c.valid) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(read.folder, c.folder) << c.arguments.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace tarvelo::testing
