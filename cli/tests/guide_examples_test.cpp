// The clerk's guide and the program agree: every example of a command in the guide's pages
// runs, in the page's order, on a copy of the sample department and prints what the page
// shows; and the table of commands lists the program's commands, each with the options it
// takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli_runner.h"
#include "testing/temp_folder.h"

namespace tarvelo::cli::testing {
namespace {

namespace fs = std::filesystem;
using tarvelo::testing::ReadFileBytes;
using tarvelo::testing::SourceDir;
using tarvelo::testing::TempFolder;

std::string GuidePage(std::string_view name) {
  const auto text = ReadFileBytes(SourceDir() / "docs" / "guia" / name);
  EXPECT_FALSE(text.empty()) << name;
  return text;
}

// The text of an HTML fragment: tags dropped, the entities the guide uses read.
std::string PlainText(std::string_view html) {
  std::string text;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      i = html.find('>', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    text += html[i];
  }
  for (const auto& [entity, character] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    text = ReplaceAll(text, entity, character);
  }
  return text;
}

// The fragments between each `open` and the following `close`.
std::vector<std::string> Between(std::string_view html, std::string_view open, std::string_view close) {
  std::vector<std::string> found;
  for (auto at = html.find(open); at != std::string_view::npos; at = html.find(open, at)) {
    const auto start = at + open.size();
    const auto end = html.find(close, start);
    if (end == std::string_view::npos) break;
    found.emplace_back(html.substr(start, end - start));
    at = end + close.size();
  }
  return found;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// One example: the words typed after «$ tarvelo-cli» and the lines the page shows it print.
struct Example {
  std::string typed;
  std::vector<std::string> arguments;
  std::string shown;
};

// The words of a command line as a shell splits them: blanks apart, "quoted words" whole.
std::vector<std::string> ShellWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::vector<Example> Examples(std::string_view page) {
  constexpr std::string_view kPrompt = "$ tarvelo-cli ";
  std::vector<Example> examples;
  for (const auto& block : Between(page, "<pre>", "</pre>")) {
    bool inExample = false;
    for (const auto& line : Lines(PlainText(block))) {
      if (line.starts_with(kPrompt)) {
        examples.push_back({line.substr(2), ShellWords(std::string_view(line).substr(kPrompt.size())), {}});
        inExample = true;
      } else if (line.starts_with("$ ")) {
        inExample = false;  // another program's
      } else if (inExample) {
        examples.back().shown += line + "\n";
      }
    }
  }
  return examples;
}

// `text` with every run of blanks and line ends one blank, and dates written «DD/MM/AAAA»,
// so that a page's line cut to fit and a day other than the page's still compare.
std::string Comparable(std::string_view text) {
  std::string flat;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r';
    if (!blank) {
      flat += c;
    } else if (!flat.empty() && flat.back() != ' ') {
      flat += ' ';
    }
  }
  while (!flat.empty() && flat.back() == ' ') flat.pop_back();
  const auto digit = [&flat](std::size_t i) {
    return i < flat.size() && std::isdigit(static_cast<unsigned char>(flat[i]));
  };
  for (std::size_t i = 0; i + 10 <= flat.size(); ++i) {
    if (digit(i) && digit(i + 1) && flat[i + 2] == '/' && digit(i + 3) && digit(i + 4) &&
        flat[i + 5] == '/' && digit(i + 6) && digit(i + 7) && digit(i + 8) && digit(i + 9)) {
      flat.replace(i, 10, "DD/MM/AAAA");
    }
  }
  return flat;
}

// Whether `printed` is what the page shows: the same text, or where the page writes «...»
// (lines left out, or the end of a line), anything.
bool ShowsWhatWasPrinted(const std::string& shown, const std::string& printed) {
  const auto expected = Comparable(shown);
  const auto actual = Comparable(printed);
  if (expected.find("...") == std::string::npos) return expected == actual;
  std::size_t at = 0;
  for (std::size_t start = 0; start <= expected.size();) {
    auto end = expected.find("...", start);
    if (end == std::string::npos) end = expected.size();
    auto piece = expected.substr(start, end - start);
    while (!piece.empty() && piece.front() == ' ') piece.erase(0, 1);
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    if (!piece.empty()) {
      at = actual.find(piece, at);
      if (at == std::string::npos) return false;
      at += piece.size();
    }
    start = end + 3;
  }
  return true;
}

class GuideExamples : public ::testing::TestWithParam<const char*> {};

// Run as a clerk would copy them, in the page's order, on one copy of the sample; a sheet
// named by the page is written to and read from a folder of the test's own.
TEST_P(GuideExamples, RunAndPrintWhatThePageShows) {
  const auto examples = Examples(GuidePage(GetParam()));
  ASSERT_FALSE(examples.empty()) << GetParam();
  const TempFolder data, sheets;
  CopySampleDepartment(data.path());

  for (const auto& example : examples) {
    auto arguments = example.arguments;
    for (auto& argument : arguments) {
      if (argument.ends_with(".csv")) argument = (sheets.path() / argument).string();
    }
    arguments.insert(arguments.end(), {"--carpeta", data.path().string()});

    const auto run = RunCli(arguments);

    EXPECT_EQ(run.exitCode, 0) << example.typed << "\n" << run.err;
    if (!example.shown.empty()) {
      EXPECT_TRUE(ShowsWhatWasPrinted(example.shown, run.out)) << example.typed << "\nthe page shows:\n"
                                                               << example.shown << "the program printed:\n"
                                                               << run.out;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideExamples, ::testing::Values("ordenes.html", "resultado.html"),
                         [](const auto& page) {
                           std::string name = page.param;
                           return name.substr(0, name.find('.'));
                         });

// The options a help text lists («  --csv ARCHIVO  ...»), but those of every command.
std::set<std::string> OptionsInHelp(const std::string& help) {
  std::set<std::string> options;
  for (const auto& line : Lines(help)) {
    if (!line.starts_with("  -")) continue;
    const auto names = line.substr(2, line.find(' ', 2) - 2);
    for (std::size_t start = 0; start < names.size();) {
      auto end = names.find(',', start);
      if (end == std::string::npos) end = names.size();
      const auto name = names.substr(start, end - start);
      if (name.starts_with("--") && name != "--help" && name != "--carpeta") options.insert(name);
      start = end + 1;
    }
  }
  return options;
}

// The options a cell of the guide names: each word that starts with «--».
std::set<std::string> OptionsInText(const std::string& text) {
  std::set<std::string> options;
  for (auto at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
    auto end = at + 2;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-' ||
                                 (static_cast<unsigned char>(text[end]) & 0x80) != 0)) {
      ++end;
    }
    options.insert(text.substr(at, end - at));
    at = end;
  }
  return options;
}

// The commands the program's help lists, in its order.
std::vector<std::string> ProgramCommands() {
  std::vector<std::string> commands;
  bool inCommands = false;
  for (const auto& line : Lines(RunCli({"--help"}).out)) {
    if (line == "Órdenes:") {
      inCommands = true;
    } else if (line.empty()) {
      inCommands = false;
    } else if (inCommands && line.starts_with("  ")) {
      commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  return commands;
}

TEST(GuideCommandTable, ListsEveryCommandWithTheOptionsItTakes) {
  const auto page = GuidePage("ordenes.html");
  std::vector<std::string> listed;
  for (const auto& row : Between(page, "<tr><td>", "</tr>")) {
    const auto cells = Between("<td>" + row, "<td>", "</td>");
    ASSERT_EQ(cells.size(), 4u) << row;
    const auto command = PlainText(cells[0]);
    listed.push_back(command);

    const auto help = RunCli({command, "--help"});
    ASSERT_EQ(help.exitCode, 0) << command;
    EXPECT_EQ(OptionsInText(PlainText(cells[2])), OptionsInHelp(help.out)) << command;
  }
  auto commands = ProgramCommands();
  ASSERT_FALSE(commands.empty());
  std::sort(listed.begin(), listed.end());
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(listed, commands);
}

}  // namespace
}  // namespace tarvelo::cli::testing
