#pragma once

// Where the data files live. Every data path is the data folder followed by one of the
// category profile's file literals ("\DatosAux\PrefProf.txt"), "\" being the separator.
// The literals spell the same folder both "DatosAux" and "datosaux", so names are matched
// without regard to letter case even on a file system that distinguishes it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace tarvelo {

// `literal` resolved against `appFolder`. The literal is split at "\" (and "/"); empty
// components, such as the doubled separator of a folder at the root of a drive, are
// skipped. Each component that exists in the folder reached so far is taken with its real
// spelling: the exact spelling when present, otherwise the first entry, in name order,
// equal to it under ASCII case folding. From the first component that does not exist on,
// the literal's spelling is kept, so a file that is about to be created goes into the
// existing folder under the literal's name. Never fails; touches nothing.
[[nodiscard]] std::filesystem::path ResolveDataPath(const std::filesystem::path& appFolder,
                                                    std::string_view literal);

// While one is alive on a thread, ResolveDataPath looks each entry of a folder up once:
// one command lists a folder once, however many files it names in it. A command is short,
// and what it creates itself takes the literal's spelling, so within it no lookup goes
// stale. Scopes nest; the outermost one owns the lookups.
class ScopedPathLookups {
 public:
  ScopedPathLookups();
  ~ScopedPathLookups();
  ScopedPathLookups(const ScopedPathLookups&) = delete;
  ScopedPathLookups& operator=(const ScopedPathLookups&) = delete;

 private:
  bool m_owner;
};

// A path as text for messages (UTF-8 where the platform knows the encoding, the native
// bytes otherwise).
[[nodiscard]] std::string PathText(const std::filesystem::path& path);
// The path a UTF-8 text names (a file name made from a member's name, a folder's entry), on
// every platform: the reverse of PathText.
[[nodiscard]] std::filesystem::path PathFromUtf8(std::string_view utf8);

// ---- Which folder is the data folder.
//
// A portable copy keeps the program beside the lists, and then that folder is the data
// folder, as it always was. An installed program lives where no lists are, so it takes,
// in order: the folder named on its command line (an explicit choice always wins), the
// program's own folder when it holds the lists, the folder the clerk chose last time
// (remembered by the window program) while it still holds them, and otherwise none: the
// window program then asks for one, the command line asks for --carpeta.

// The file names of the department's lists, as the category profiles spell them, each once,
// without the leading separator: "Profes.txt", "Teoricas.txt", "OptNoReg.txt", ...
[[nodiscard]] std::vector<std::string_view> DepartmentListFiles();

// True when `folder` holds at least one of the department's lists (any category's staff
// list or course file), whatever the letter case of its name. A folder with only some of
// them is still meant as the data folder: the window that needs a missing one says which.
[[nodiscard]] bool HoldsDepartmentLists(const std::filesystem::path& folder);

enum class DataFolderSource { CommandLine, ProgramFolder, Remembered };

struct DataFolderCandidates {
  std::optional<std::filesystem::path> commandLine;    // as given, not checked
  std::optional<std::filesystem::path> programFolder;  // the folder of the program file
  std::optional<std::filesystem::path> remembered;     // the folder chosen last time
};

struct DataFolderChoice {
  std::filesystem::path folder;
  DataFolderSource source;
};

// The data folder by the rule above, or nullopt when no candidate applies. Reads only
// whether the candidates' list files exist.
[[nodiscard]] std::optional<DataFolderChoice> ChooseDataFolder(const DataFolderCandidates& candidates);

// Fails unless `folder` exists and is a folder: "Carpeta de datos <folder>: no existe."
// (or "no es una carpeta."), the message being Error::reason.
[[nodiscard]] Status CheckDataFolder(const std::filesystem::path& folder);

// The sample department an installed program ships, read-only, when it is there and holds
// the lists: "../share/tarvelo/ejemplo" from the program's folder (the system layout of
// Linux), else "ejemplo" inside it (the Windows installer's). Never the program's folder
// itself: lists there make it the data folder of a portable copy.
[[nodiscard]] std::optional<std::filesystem::path> InstalledSampleDepartment(
    const std::filesystem::path& programFolder);

// Whether `folder` is the sample department an installed program ships: `installedSample`
// (InstalledSampleDepartment of the program's folder) or, on Linux, the system's
// "/usr/share/tarvelo/ejemplo" whatever program runs. It is never a data folder, whoever
// runs the program (root included, whom no permission stops): it stays as it was shipped,
// to be copied again, and a package removal leaves nothing of the clerk's behind in it.
[[nodiscard]] bool IsInstalledSample(const std::filesystem::path& folder,
                                     const std::optional<std::filesystem::path>& installedSample);
// "La carpeta <folder> es el ejemplo que trae el programa: se deja como está, para poder
// copiarlo otra vez." Each program adds how to copy it.
[[nodiscard]] std::string InstalledSampleRefusal(const std::filesystem::path& folder);

// Copies every file and folder of `sample` into `folder` (created when missing), leaving
// alone every file already there: a clerk's work is never overwritten. Errors name the
// file that could not be copied.
[[nodiscard]] Status CopySampleDepartment(const std::filesystem::path& sample,
                                          const std::filesystem::path& folder);

// True when `a` and `b` name one folder (the same path, or one reached another way: a
// link, another spelling of a case-blind name). Touches nothing when they are equal.
[[nodiscard]] bool IsSameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// What a folder named for the sample department is: the sample is copied only into a folder
// that is not there yet or is empty; one that already holds the lists is a department to use
// as it is (never one with the sample copied inside it); anything else is left alone.
enum class SampleTarget {
  New,         // nothing by that name: the folder is made
  Empty,       // an empty folder
  Department,  // it holds the lists (HoldsDepartmentLists)
  Occupied,    // a folder with other things in it, a file, or what cannot be read
};
[[nodiscard]] SampleTarget ClassifySampleTarget(const std::filesystem::path& folder);

// Where the user guide may be, in the order it is looked for: installed,
// "../share/tarvelo/guia/index.html" from the program's folder (beside the sample), then
// "guia/index.html" beside the program (Windows and the portable folders).
[[nodiscard]] std::vector<std::filesystem::path> UserGuidePlaces(const std::filesystem::path& programFolder);
// The first of UserGuidePlaces that is a file; nullopt when none is.
[[nodiscard]] std::optional<std::filesystem::path> InstalledUserGuide(
    const std::filesystem::path& programFolder);

}  // namespace tarvelo
