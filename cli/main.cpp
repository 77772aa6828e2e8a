// tarvelo-cli: generates, checks and summarises a category's distribution without a window.
// This file parses the command line (CLI11) and hands over to the command; every command
// lives in its own commands/<name>.cpp and is listed in commands.h.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "commands.h"
#include "data/category_profile.h"
#include "data/data_paths.h"
#include "data/lasting.h"
#include "data/name_folding.h"
#include "data/remembered_folder.h"
#include "data/wording.h"
#include "interrupt.h"
#include "platform.h"

namespace tarvelo::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgramName = "tarvelo-cli";
constexpr std::string_view kVersion = TARVELO_VERSION;  // the project's version, from CMake

// A command line that cannot be run; its text is the whole Spanish message.
struct UsageError {
  std::string text;
};

// The arguments every command takes.
struct CommonArguments {
  std::string category;
  std::string folder;
};

std::string CategoryNames() {
  std::string names;
  const auto profiles = AllProfiles();
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    if (i > 0) names += i + 1 == profiles.size() ? " o " : ", ";
    names += profiles[i].keyName;
  }
  return names;
}

// "generar, revisar, ... o restaurar", from the command table.
std::string CommandNames() {
  std::string names;
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (i > 0) names += i + 1 == kCommands.size() ? " o " : ", ";
    names += kCommands[i].name;
  }
  return names;
}

// The profile whose key is `text`, letter case aside ("prof" is Prof).
const CategoryProfile* FindCategory(std::string_view text) {
  const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const auto& profile : AllProfiles()) {
    const auto key = profile.keyName;
    if (key.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i) same = fold(key[i]) == fold(text[i]);
    if (same) return &profile;
  }
  return nullptr;
}

// The argument every command takes first, and the option that names the data folder (its
// earlier English name still taken, for the scripts that use it).
constexpr std::string_view kCategory = "CATEGORÍA";
constexpr std::string_view kFolderOption = "--carpeta";

std::string CommonFooter() {
  return std::string(kCategory) + " es " + CategoryNames() + ". Sin " + std::string(kFolderOption) +
         ", la carpeta de datos es la del programa si tiene las listas del departamento; si no, la última "
         "elegida en la ventana de Tarvelo.\n"
         "Estado de salida: 0 si todo anduvo bien, 1 si hay un problema en los datos o en un archivo, "
         "2 si la orden está mal escrita, " +
         std::to_string(kExitInterrupted) + " si se detuvo con Ctrl+C.";
}

// Characters on screen of UTF-8 text: its bytes but the continuation ones.
std::size_t ScreenWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

// The help lists each command by its Spanish name alone and each option by its short names
// and first long name: the English aliases are for the scripts that already use them.
// Columns are counted in characters, not bytes, so that «CATEGORÍA» lines up.
class SpanishFormatter final : public CLI::Formatter {
 public:
  std::string make_subcommand(const CLI::App* sub) const override {
    return helpLine(sub->get_display_name(false), sub->get_description());
  }
  std::string make_option(const CLI::Option* option, bool isPositional) const override {
    return helpLine(make_option_name(option, isPositional) + make_option_opts(option),
                    make_option_desc(option));
  }
  std::string make_option_name(const CLI::Option* option, bool isPositional) const override {
    if (isPositional || option->get_lnames().empty())
      return CLI::Formatter::make_option_name(option, isPositional);
    std::string names;
    for (const auto& name : option->get_snames()) names += "-" + name + ",";
    return names + "--" + option->get_lnames().front();
  }

 private:
  // "  NAME      description", the description at the column, or on the next line when the
  // name reaches it.
  [[nodiscard]] std::string helpLine(const std::string& name, const std::string& description) const {
    std::string line = "  " + name;
    const auto width = ScreenWidth(line);
    if (!description.empty()) {
      line += width < column_width_ ? std::string(column_width_ - width, ' ')
                                    : "\n" + std::string(column_width_, ' ');
      for (const char c : description) {
        line += c;
        if (c == '\n') line += std::string(column_width_, ' ');
      }
    }
    return line + "\n";
  }
};

void UseSpanishHelp(CLI::App& app) {
  if (app.get_parent() == nullptr) app.formatter(std::make_shared<SpanishFormatter>());
  auto formatter = app.get_formatter();
  formatter->label("Usage", "Uso");
  formatter->label("OPTIONS", "OPCIONES");
  formatter->label("SUBCOMMAND", "ORDEN");
  formatter->label("SUBCOMMANDS", "ORDEN");
  formatter->label("Positionals", "Argumentos");
  formatter->label("REQUIRED", "");
  formatter->label("TEXT", "TEXTO");
  formatter->column_width(24);
  app.option_defaults()->group("Opciones");
  app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
}

// " ¿Quiso decir «generar»?" for a mistyped command, by the program's one rule for names.
std::string CommandSuggestion(std::string_view typed) {
  std::vector<std::string> names;
  for (const auto& entry : kCommands) names.emplace_back(entry.name);
  const auto question = DidYouMean(names, typed);
  return question.empty() ? std::string() : " " + question;
}

// "el número de la copia, ...": an argument's help text as the end of a sentence.
std::string AsPhrase(std::string description) {
  if (!description.empty() && description[0] >= 'A' && description[0] <= 'Z') description[0] += 'a' - 'A';
  return description;
}

// `name` as the user typed it among `typed`: an option called by an alias is named so.
std::string TypedName(const std::string& name, const CLI::App* command,
                      const std::vector<std::string>& typed) {
  const auto* option = command == nullptr ? nullptr : command->get_option_no_throw(name);
  if (option == nullptr) return name;
  for (const auto& word : typed) {
    const auto spelled = word.substr(0, word.find('='));
    if (spelled.rfind("--", 0) == 0 && option->check_name(spelled)) return spelled;
  }
  return name;
}

// The CLI11 errors that can still reach us (extras are collected, not thrown), in Spanish,
// naming the argument as typed and what it takes. `command` is the command being read, or null.
std::string ParseErrorText(const CLI::ParseError& error, const CLI::App* command,
                           const std::vector<std::string>& typed) {
  const std::string what = error.what();
  const auto option = TypedName(what.substr(0, what.find_first_of(": ")), command, typed);
  // "--turnos: espera un número entero de 1 a 32767: «dos»", from the option's validator.
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr && option.rfind("--", 0) == 0) {
    return option + " " + what.substr(what.find(": ") + 2) + ".";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && option.rfind("--", 0) == 0) {
    if (what.find("At Most") != std::string::npos) return "La opción " + option + " se dio más de una vez.";
    return "Falta el valor de la opción " + option + ".";
  }
  if (command == nullptr) return "Los argumentos no son válidos.";
  // "N is required", "Could not convert: N = x", "--aplicar: Should be true/false or a number".
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    if (const auto* missing = command->get_option_no_throw(option)) {
      return "Falta " + option + ": " + AsPhrase(missing->get_description()) + ".";
    }
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
    if (const auto at = what.find(" = ");
        what.rfind("Could not convert: ", 0) == 0 && at != std::string::npos) {
      const auto name = what.substr(what.find(": ") + 2, at - what.find(": ") - 2);
      const auto value = what.substr(at + 3);
      if (const auto* wrong = command->get_option_no_throw(name)) {
        // Options with a number check it first (WholeNumber); here only a flag's value is left.
        if (!wrong->get_positional()) {
          return "La opción " + TypedName(name, command, typed) + " no lleva valor: se escribe sola.";
        }
        return name + " debe ser un número entero (" + AsPhrase(wrong->get_description()) + "), no " +
               QuotedUtf8(value) + ".";
      }
    }
  }
  return "Los argumentos no son válidos.";
}

class Program {
 public:
  Program() : m_app(std::string(kDescription), std::string(kProgramName)) {
    UseSpanishHelp(m_app);
    m_app.allow_extras();
    m_app.require_subcommand(0, 1);
    m_app.set_version_flag("--version,--versión", std::string(kProgramName) + " " + std::string(kVersion),
                           "Muestra la versión del programa y termina");
    m_app.footer(CommonFooter() + "\nUse «tarvelo-cli ORDEN --help» para la ayuda de cada orden.");
    for (const auto& entry : kCommands) addCommand(entry);
  }

  int run(int argc, char** argv) {
    m_typed.assign(argv + 1, argv + argc);
    try {
      m_app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
      std::cout << m_app.help();
      return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
      std::cout << m_app.help("", CLI::AppFormatMode::All);
      return kExitOk;
    } catch (const CLI::CallForVersion& version) {
      std::cout << version.what() << "\n";
      return kExitOk;
    } catch (const CLI::RequiredError& error) {
      if (error.what() == std::string(kCategory) + " is required") {
        return usageError("Falta la categoría: " + CategoryNames() + ".");
      }
      return usageError(ParseErrorText(error, chosenApp(), m_typed));
    } catch (const CLI::ParseError& error) {
      return usageError(ParseErrorText(error, chosenApp(), m_typed));
    }
    try {
      return runChosenCommand(argv[0]);
    } catch (const UsageError& error) {
      return usageError(error.text);
    }
  }

 private:
  static constexpr std::string_view kDescription =
      "Tarvelo sin ventanas: genera, revisa y resume la distribución de una categoría.";

  struct Registered {
    CLI::App* app;
    std::unique_ptr<Command> command;
  };

  // The command being read, once its name was; null before.
  [[nodiscard]] const CLI::App* chosenApp() const {
    const CLI::App* chosen = nullptr;
    for (const auto& registered : m_commands) {
      if (registered.app->parsed()) chosen = registered.app;
    }
    return chosen;
  }

  void addCommand(const CommandEntry& entry) {
    auto* sub = m_app.add_subcommand(std::string(entry.name), std::string(entry.description));
    if (!entry.alias.empty()) sub->alias(std::string(entry.alias));
    sub->ignore_case();  // «Generar» as «generar», as categories are taken
    sub->allow_extras();
    sub->group("Órdenes");
    sub->footer(CommonFooter());
    UseSpanishHelp(*sub);
    sub->add_option(std::string(kCategory), m_arguments.category, "La categoría: " + CategoryNames())
        ->type_name("")
        ->required();
    sub->add_option(std::string(kFolderOption) + ",--folder", m_arguments.folder,
                    "La carpeta de datos (por omisión, la del programa o la última elegida)")
        ->type_name("CARPETA");
    auto command = entry.make();
    command->addArguments(*sub);
    m_commands.push_back({sub, std::move(command)});
  }

  int runChosenCommand(const char* argv0) {
    const Registered* chosen = nullptr;
    for (const auto& registered : m_commands) {
      if (registered.app->parsed()) chosen = &registered;
    }
    if (chosen == nullptr) {
      const auto extras = m_app.remaining();
      if (extras.empty()) throw UsageError{"Falta la orden: " + CommandNames() + "."};
      throw UsageError{"Orden desconocida «" + extras.front() + "»: use " + CommandNames() + "." +
                       CommandSuggestion(extras.front())};
    }
    if (const auto extras = chosen->app->remaining(); !extras.empty()) {
      throw UsageError{"Argumento inesperado «" + extras.front() + "»."};
    }
    const auto* profile = FindCategory(m_arguments.category);
    if (profile == nullptr) {
      throw UsageError{"Categoría desconocida «" + m_arguments.category + "»: use " + CategoryNames() + "."};
    }

    const auto folder = dataFolder(chosen->app, argv0);
    if (!folder) return kExitDataError;
    const Invocation invocation{*profile, *folder, std::cout, std::cerr, StandardErrorIsTerminal()};
    const ScopedPathLookups lookups;  // each folder listed once in the command
    return chosen->command->run(invocation);
  }

  // The data folder, or nullopt after saying on stderr why there is none: --carpeta, else
  // the program's folder when it holds the lists, else the one last chosen in the window.
  std::optional<fs::path> dataFolder(const CLI::App* command, const char* argv0) const {
    DataFolderCandidates candidates;
    const std::string option(kFolderOption);
    if (command->count(option) > 0) {
      if (m_arguments.folder.empty()) {
        throw UsageError{"La opción " + TypedName(option, command, m_typed) + " necesita una carpeta."};
      }
      candidates.commandLine = PathFromUtf8(m_arguments.folder);
    } else {
      candidates.programFolder = ProgramFolder(argv0);
      if (const auto settings = UserSettingsFile()) candidates.remembered = ReadRememberedFolder(*settings);
    }
    const auto chosen = ChooseDataFolder(candidates);
    if (!chosen) {
      std::cerr
          << "No se encontraron las listas del departamento junto al programa ni en una carpeta elegida "
             "en Tarvelo; indique la carpeta de datos con "
          << kFolderOption << ".\n";
      return std::nullopt;
    }
    if (const auto checked = CheckDataFolder(chosen->folder); !checked) {
      std::cerr << checked.error().message() << "\n";
      return std::nullopt;
    }
    if (const auto program = ProgramFolder(argv0);
        IsInstalledSample(chosen->folder, program ? InstalledSampleDepartment(*program) : std::nullopt)) {
      std::cerr
          << InstalledSampleRefusal(chosen->folder)
          << " Cópielo en una carpeta suya (en Tarvelo, con «Copiar el ejemplo», o con el explorador de "
             "archivos) e indique esa carpeta con --folder.\n";
      return std::nullopt;
    }
    return chosen->folder;
  }

  // Points to the chosen command's own help when there is one, by the name typed (an
  // English alias stays the word a script's author knows).
  int usageError(const std::string& text) const {
    std::string help = "tarvelo-cli --help";
    if (const auto* chosen = chosenApp()) {
      std::string name = chosen->get_name();
      for (const auto& word : m_typed) {
        if (chosen->check_name(word)) {
          name = word;
          break;
        }
      }
      help = "tarvelo-cli " + name + " --help";
    }
    std::cerr << text << "\nUse «" << help << "» para ver la ayuda.\n";
    return kExitUsage;
  }

  CLI::App m_app;
  CommonArguments m_arguments;
  std::vector<Registered> m_commands;
  std::vector<std::string> m_typed;  // the arguments, for the name a command was called by
};

}  // namespace
}  // namespace tarvelo::cli

int main(int argc, char** argv) {
  // One command and the process ends: what it is done with stays until then (data/lasting.h).
  tarvelo::KeepReleasedUntilProcessEnds();
  tarvelo::cli::PrepareConsole();
  auto arguments = tarvelo::cli::Utf8Arguments(argc, argv);
  std::vector<char*> utf8Argv;
  for (auto& argument : arguments) utf8Argv.push_back(argument.data());
  utf8Argv.push_back(nullptr);
  tarvelo::cli::Program program;
  return program.run(static_cast<int>(arguments.size()), utf8Argv.data());
}
