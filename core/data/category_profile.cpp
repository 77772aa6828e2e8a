/*
 * Holds the constant table of the three staff categories and the lookups over it. The functions
 * hand out references, pointers or views into that table or its string literals, so callers may
 * keep them for the whole run and nothing is copied or freed. ProfileOf finds an entry by its enum
 * key, FindProfile by its text name, and CategoryPeople derives a short name from an entry's
 * caption.
 */
#include "data/category_profile.h"

namespace tarvelo {
namespace {

// Shared by the two assistants' categories. Prof spells out its own label, which differs by a
// trailing blank, so merging them would change a text.
constexpr std::string_view kResetLabel =
    "Haga click aqui si desea borrar TODOS los datos que se encuentran cargados";
// The assistants have no optional course, so this lacks the "Optativa" column that ends Prof's
// header.
constexpr std::string_view kAssistantsHeader = "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4";

// Designated initializers must follow the order in which CategoryProfile declares its fields. The
// outer pair of braces is for std::array and the inner one for the array within it. Some values go
// together: hasOptionalCourse is true only with an optional label and file and a sixth field per
// row (turns, four options, optional course), against five without it. JtpAy1 and AySeg read the
// same course file and differ in ownTurnsItem, 0 and 1, which selects their turns from it.
constexpr std::array<CategoryProfile, 3> kProfiles = {{
    {
        .key = CategoryKey::Prof,
        .keyName = "Prof",
        .menuText = "  Distribución de Profesores",
        .caption = "Distribución de Profesores",
        .heading = "Distribución de Profesores",
        .staffLabel = "Profesor",
        .missingStaffMessage = "Debe seleccionar un Profesor",
        .resetLabel = "Haga click aqui si desea borrar TODOS los datos que se encuentran cargados ",
        .hasOptionalCourse = true,
        .optionalLabel = "Optativa no regular",
        .staffListFile = "\\Profes.txt",
        .courseFile = "\\Teoricas.txt",
        .itemsPerCourse = 1,
        .ownTurnsItem = std::nullopt,
        .optionalCourseFile = "\\OptNoReg.txt",
        .fieldsPerRow = 6,
        .storeFile = "\\DatosAux\\PrefProf.txt",
        .flagFileRead = "\\datosaux\\claveprof.txt",
        .flagFileWritten = "\\datosaux\\claveprof.txt",
        .flagReadAtOpening = true,
        .listingFile = "\\PrefProf.txt",
        .listingHeader = "Docente, Cant Turnos, Opcion1, Opcion2, Opcion3, Opcion4, Optativa",
        .reportFile = "\\DistProf.txt",
        .completionMessage = "La Distribución de Profesores se encuentra en el archivo DistProf.txt",
        .uncoveredWord = "",
        .closingSeparator = ",",
        .solver = SolverKind::Professors,
    },
    {
        .key = CategoryKey::JtpAy1,
        .keyName = "JtpAy1",
        .menuText = "  Distribución de JTP y Ayudantes de Primera",
        .caption = "Distribución de JTP y Ayudantes de Primera",
        .heading = "Distribución de JTP y Ayudantes de Primera ",
        .staffLabel = "Docente",
        .missingStaffMessage = "Debe seleccionar un Docente",
        .resetLabel = kResetLabel,
        .hasOptionalCourse = false,
        .optionalLabel = "",
        .staffListFile = "\\JtpAy1.txt",
        .courseFile = "\\Practicas.txt",
        .itemsPerCourse = 3,
        .ownTurnsItem = 0,
        .optionalCourseFile = "",
        .fieldsPerRow = 5,
        .storeFile = "\\DatosAux\\PrefJtpAy1.txt",
        .flagFileRead = "\\datosaux\\clavejtpay1.txt",
        .flagFileWritten = "\\datosaux\\clavejtpay1.txt",
        .flagReadAtOpening = false,
        .listingFile = "\\PrefJtpAy1.txt",
        .listingHeader = kAssistantsHeader,
        .reportFile = "\\DistJtpAy1.txt",
        .completionMessage =
            "La Distribución de JTP y Ayudantes de Primera se encuentra en el archivo DistJtpAy1.txt",
        .uncoveredWord = " docentes",
        .closingSeparator = ", ",
        .solver = SolverKind::Assistants,
    },
    {
        .key = CategoryKey::AySeg,
        .keyName = "AySeg",
        .menuText = "  Distribución de Ayudantes de Segunda",
        .caption = "Distribución de Ayudantes de Segunda",
        .heading = "Distribución de Ayudantes de Segunda",
        .staffLabel = "Docente",
        .missingStaffMessage = "Debe seleccionar un Docente",
        .resetLabel = kResetLabel,
        .hasOptionalCourse = false,
        .optionalLabel = "",
        .staffListFile = "\\AySeg.txt",
        .courseFile = "\\Practicas.txt",
        .itemsPerCourse = 3,
        .ownTurnsItem = 1,
        .optionalCourseFile = "",
        .fieldsPerRow = 5,
        .storeFile = "\\DatosAux\\PrefAySeg.txt",
        .flagFileRead = "\\DatosAux\\claveay2.txt",
        .flagFileWritten = "\\datosaux\\claveay2.txt",
        .flagReadAtOpening = false,
        .listingFile = "\\PrefAySeg.txt",
        .listingHeader = kAssistantsHeader,
        .reportFile = "\\DistAySeg.txt",
        .completionMessage =
            "La Distribución de Ayudantes de Segunda se encuentra en el archivo DistAySeg.txt",
        .uncoveredWord = " ayudantes",
        .closingSeparator = ", ",
        .solver = SolverKind::Assistants,
    },
}};

}  // namespace

// The size is part of the span's type, so adding a category to the table without changing this
// signature does not compile.
std::span<const CategoryProfile, 3> AllProfiles() { return kProfiles; }

// Compares the keys rather than using the enum value as an index, so the result does not depend on
// the order of the table.
const CategoryProfile& ProfileOf(CategoryKey key) {
  for (const auto& profile : kProfiles) {
    if (profile.key == key) return profile;
  }
  return kProfiles[0];  // unreachable: every key has a profile
}

// Gives nullptr for an unknown name, which callers must test before use. The comparison is exact,
// so "Prof" is found and "prof" is not.
const CategoryProfile* FindProfile(std::string_view keyName) {
  for (const auto& profile : kProfiles) {
    if (profile.keyName == keyName) return &profile;
  }
  return nullptr;
}

// Depends on the wording of the captions: "Distribución de JTP y Ayudantes de Primera" gives "JTP
// y Ayudantes de Primera", while a caption that does not begin with the prefix comes back whole.
// The result is a view into the caption's text.
std::string_view CategoryPeople(const CategoryProfile& profile) {
  constexpr std::string_view kPrefix = "Distribución de ";
  auto caption = profile.caption;
  // substr shortens the count for a caption smaller than the prefix, so the comparison just fails.
  // Sizes are in bytes on both sides, so the accented letter does not upset the cut, and
  // remove_prefix alters only the local view, not the profile.
  if (caption.substr(0, kPrefix.size()) == kPrefix) caption.remove_prefix(kPrefix.size());
  return caption;
}

}  // namespace tarvelo
