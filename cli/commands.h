#pragma once

// The commands of tarvelo-cli, in the order the help lists them. Each one lives in its own
// <name>_command.cpp; adding a command is adding its file and one row here.

#include <array>
#include <memory>
#include <string_view>

#include "command.h"

namespace tarvelo::cli {

[[nodiscard]] std::unique_ptr<Command> MakeGenerateCommand();
[[nodiscard]] std::unique_ptr<Command> MakeCheckCommand();
[[nodiscard]] std::unique_ptr<Command> MakeSummaryCommand();
[[nodiscard]] std::unique_ptr<Command> MakeExplainCommand();
[[nodiscard]] std::unique_ptr<Command> MakeExportCommand();
[[nodiscard]] std::unique_ptr<Command> MakeImportCommand();
[[nodiscard]] std::unique_ptr<Command> MakePlanillasCommand();
[[nodiscard]] std::unique_ptr<Command> MakeHistorialCommand();
[[nodiscard]] std::unique_ptr<Command> MakeRestaurarCommand();
[[nodiscard]] std::unique_ptr<Command> MakeCambiosCommand();
[[nodiscard]] std::unique_ptr<Command> MakeFijarCommand();
[[nodiscard]] std::unique_ptr<Command> MakeLiberarCommand();
[[nodiscard]] std::unique_ptr<Command> MakeFijadosCommand();

struct CommandEntry {
  std::string_view name;         // the word typed after tarvelo-cli
  std::string_view alias;        // the command's earlier English name, still taken for scripts; or empty
  std::string_view description;  // Spanish, one line, for the help
  std::unique_ptr<Command> (*make)();
};

inline constexpr std::array kCommands = {
    CommandEntry{"generar", "generate", "Genera la distribución, como «GENERAR DISTRIBUCION» en la ventana",
                 &MakeGenerateCommand},
    CommandEntry{"revisar", "check", "Revisa los archivos de datos sin escribir nada", &MakeCheckCommand},
    CommandEntry{"resumen", "summary", "Muestra cuántos obtuvieron cada opción, sin escribir archivos",
                 &MakeSummaryCommand},
    CommandEntry{"explicar", "explain",
                 "Explica por qué alguien no obtuvo una opción mejor o una materia quedó sin cubrir",
                 &MakeExplainCommand},
    CommandEntry{"cambios", "", "Muestra qué cambió respecto de la distribución anterior",
                 &MakeCambiosCommand},
    CommandEntry{"exportar", "", "Escribe las preferencias guardadas en un CSV o un libro .xlsx",
                 &MakeExportCommand},
    CommandEntry{
        "importar", "",
        "Carga preferencias desde un CSV, un libro .xlsx u .ods, una carpeta de ellos o las respuestas "
        "de un formulario",
        &MakeImportCommand},
    CommandEntry{"planillas", "",
                 "Escribe una planilla .xlsx por docente para que cada uno complete sus preferencias",
                 &MakePlanillasCommand},
    CommandEntry{"historial", "", "Muestra las copias de los datos guardados que se conservan",
                 &MakeHistorialCommand},
    CommandEntry{"restaurar", "", "Vuelve a una copia del historial (la de número N)", &MakeRestaurarCommand},
    CommandEntry{"fijar", "", "Fija a un docente en una materia, con su motivo, para toda distribución",
                 &MakeFijarCommand},
    CommandEntry{"liberar", "", "Quita la asignación fija de un docente", &MakeLiberarCommand},
    CommandEntry{"fijados", "", "Muestra las asignaciones fijas con sus motivos", &MakeFijadosCommand},
};

}  // namespace tarvelo::cli
