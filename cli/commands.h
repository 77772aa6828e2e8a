/*
 * Declares one factory per command and gathers them in a constexpr table that ties the word typed,
 * an optional alias and the help line to that factory. The table holds function pointers, so
 * including this header builds no command; an object exists only once an entry's make is called,
 * and the caller then owns it through the unique_ptr. A factory must be declared above the table,
 * since its row takes its address.
 */
#pragma once

// The commands of tarvelo-cli, in the order the help lists them. Each one lives in its own
// commands/<name>.cpp; adding a command is adding its file and one row here.

#include <array>
#include <memory>
#include <string_view>

#include "command.h"

namespace tarvelo::cli {

// Callers see only Command, so the concrete class can stay in its source file's unnamed namespace;
// the factory itself must be defined outside it, or this declaration would not link.
[[nodiscard]] std::unique_ptr<Command> MakeGenerarCommand();
[[nodiscard]] std::unique_ptr<Command> MakeRevisarCommand();
[[nodiscard]] std::unique_ptr<Command> MakeResumenCommand();
[[nodiscard]] std::unique_ptr<Command> MakeExplicarCommand();
[[nodiscard]] std::unique_ptr<Command> MakeExportarCommand();
[[nodiscard]] std::unique_ptr<Command> MakeImportarCommand();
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
  // A plain function pointer keeps CommandEntry a literal type, which the constexpr table needs.
  std::unique_ptr<Command> (*make)();
};

// The array's size is deduced from the rows, so a new row needs no count changed, but each must be
// written out as a CommandEntry. Only the first four rows have an alias; the other nine hold the
// empty string, which names no command.
inline constexpr std::array kCommands = {
    CommandEntry{"generar", "generate", "Genera la distribución, como «GENERAR DISTRIBUCION» en la ventana",
                 &MakeGenerarCommand},
    CommandEntry{"revisar", "check", "Revisa los archivos de datos sin escribir nada", &MakeRevisarCommand},
    CommandEntry{"resumen", "summary", "Muestra cuántos obtuvieron cada opción, sin escribir archivos",
                 &MakeResumenCommand},
    CommandEntry{"explicar", "explain",
                 "Explica por qué alguien no obtuvo una opción mejor o una materia quedó sin cubrir",
                 &MakeExplicarCommand},
    CommandEntry{"cambios", "", "Muestra qué cambió respecto de la distribución anterior",
                 &MakeCambiosCommand},
    CommandEntry{"exportar", "", "Escribe las preferencias guardadas en un CSV o un libro .xlsx",
                 &MakeExportarCommand},
    CommandEntry{
        "importar", "",
        "Carga preferencias desde un CSV, un libro .xlsx u .ods, una carpeta de ellos o las respuestas "
        "de un formulario",
        &MakeImportarCommand},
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
