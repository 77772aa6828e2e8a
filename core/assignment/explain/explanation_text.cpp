#include "assignment/explain/explanation_text.h"

#include <string_view>

#include "data/windows1252.h"

namespace tarvelo {
namespace {

std::string StaffName(const InputLists& lists, int member) {
  return Windows1252ToUtf8(lists.staff[static_cast<std::size_t>(member)]);
}

std::string CourseName(const InputLists& lists, int course) {
  return Windows1252ToUtf8(lists.courses[static_cast<std::size_t>(course)]);
}

// "su 2ª opción (Física II)", "su optativa (Robótica)".
std::string Option(const InputLists& lists, int rank, int course) {
  return "su " + RankName(rank) + " (" + CourseName(lists, course) + ")";
}

// Spanish writes "e" for "y" before a word that starts with the sound of i ("Física e
// Informática"), but not before hie-, hia- ("agua y hielo").
bool StartsWithISound(std::string_view text) {
  const auto starts = [&](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; };
  for (const std::string_view i : {"i", "I", "\xC3\xAD", "\xC3\x8D"}) {
    if (starts(i)) return true;
  }
  for (const std::string_view hi : {"hi", "Hi", "HI", "h\xC3\xAD", "H\xC3\xAD"}) {
    if (!starts(hi)) continue;
    const std::string_view rest = text.substr(hi.size());
    return rest.empty() || std::string_view("aeouAEOU").find(rest.front()) == std::string_view::npos;
  }
  return false;
}

// One part of a sentence; `endsWithAside` when it ends with a relative clause (", que …"),
// which a following " y " must close with a comma.
struct Clause {
  std::string text;
  bool endsWithAside = false;
};

// "a", "a y b", "a, b y c".
std::string JoinClauses(const std::vector<Clause>& clauses) {
  std::string joined;
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    if (i > 0 && i + 1 < clauses.size()) {
      joined += ", ";
    } else if (i > 0) {
      joined += std::string(clauses[i - 1].endsWithAside ? "," : "") +
                (StartsWithISound(clauses[i].text) ? " e " : " y ");
    }
    joined += clauses[i].text;
  }
  return joined;
}

// The vacancy's part of a chain is said about the courses the staff moves touch: the vacancy
// takes a turn of a course just before someone leaves it, and gives one up just after
// someone takes it.

// ", que quedaría sin cubrir": `course` gets one more uncovered turn.
std::string BecomesUncovered(const DistributionExplainer& explainer, int course) {
  const long long after = explainer.uncoveredTurns(course) + 1;
  if (after == explainer.courseTurns(course)) return ", que quedaría sin cubrir";
  return ", que quedaría con " + TurnCount(after) + " sin cubrir";
}

// ", que hoy está sin cubrir": one uncovered turn of `course` gets covered.
std::string WasUncovered(const DistributionExplainer& explainer, int course) {
  const long long now = explainer.uncoveredTurns(course);
  if (now == explainer.courseTurns(course)) return ", que hoy está sin cubrir";
  return ", que hoy tiene " + TurnCount(now) + " sin cubrir";
}

// Course 0 is "NINGUNA", whose vacancy arc is the balance: nothing to say about it.
bool VacancyTakes(const ChainMove* move, int course) {
  return course > 0 && move != nullptr && move->member == kVacancy && move->to == course;
}

bool VacancyGivesUp(const ChainMove* move, int course) {
  return course > 0 && move != nullptr && move->member == kVacancy && move->from == course;
}

// A staff member's move, with what it does to the courses it leaves and takes. `before` and
// `after` are the neighbouring moves of the chain (nullptr at its ends).
Clause MoveClause(const DistributionExplainer& explainer, const InputLists& lists, const ChainMove& move,
                  const ChainMove* before, const ChainMove* after) {
  const std::string name = StaffName(lists, move.member);
  const std::string leftNote = VacancyTakes(before, move.from) ? BecomesUncovered(explainer, move.from) : "";
  const std::string takenNote = VacancyGivesUp(after, move.to) ? WasUncovered(explainer, move.to) : "";
  if (move.from == 0) {
    return {name + " tomaría " + Option(lists, move.toRank, move.to) + takenNote +
            (takenNote.empty() ? "" : ",") + " con un turno que tiene sin asignar"};
  }
  if (move.to == 0) {
    return {name + " quedaría con un turno sin asignar al dejar " + Option(lists, move.fromRank, move.from) +
                leftNote,
            !leftNote.empty()};
  }
  return {name + " pasaría de " + CourseName(lists, move.from) + leftNote + (leftNote.empty() ? "" : ",") +
              " a " + Option(lists, move.toRank, move.to) + takenNote,
          !takenNote.empty()};
}

std::string ImpossibilityReason(const InputLists& lists, const ForcedOption& forced) {
  switch (forced.impossibility) {
    case Impossibility::MemberHasNoTurns:
      return StaffName(lists, forced.member) + " no tiene turnos a cubrir";
    case Impossibility::CourseNeedsNoTurns:
      return CourseName(lists, forced.course) + " no necesita turnos de esta categoría";
    case Impossibility::None:
    case Impossibility::NoWay:
      break;
  }
  return "ninguna distribución lo permite";
}

std::string Placements(const InputLists& lists, const std::vector<Placement>& got) {
  std::vector<Clause> parts;
  for (const Placement& p : got) parts.push_back({Option(lists, p.rank, p.course)});
  return JoinClauses(parts);
}

}  // namespace

std::string ForcedOptionSentence(const DistributionExplainer& explainer, const InputLists& lists,
                                 const ForcedOption& forced) {
  const std::string head =
      "Darle a " + StaffName(lists, forced.member) + " " + Option(lists, forced.rank, forced.course);
  if (!forced.increase) return head + " es imposible: " + ImpossibilityReason(lists, forced) + ".";

  std::vector<Clause> clauses;
  const auto& chain = forced.chain;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (chain[i].member == kVacancy) continue;
    const ChainMove* before = i > 0 ? &chain[i - 1] : nullptr;
    const ChainMove* after = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
    clauses.push_back(MoveClause(explainer, lists, chain[i], before, after));
  }
  if (forced.releasedCourse != 0) {
    const ChainMove* last = chain.empty() ? nullptr : &chain.back();
    const std::string note =
        VacancyTakes(last, forced.releasedCourse) ? BecomesUncovered(explainer, forced.releasedCourse) : "";
    clauses.push_back({StaffName(lists, forced.member) + " dejaría " +
                           Option(lists, forced.releasedRank, forced.releasedCourse) + note,
                       !note.empty()});
  }
  const std::string cost = *forced.increase == 0 ? std::string("costaría lo mismo")
                                                 : "costaría " + std::to_string(*forced.increase) + " más";
  return head + " " + cost + (clauses.empty() ? "" : ": " + JoinClauses(clauses)) + ".";
}

std::string MemberHeadline(const DistributionExplainer& explainer, const InputLists& lists, int member) {
  const std::string name = StaffName(lists, member);
  const int turns = explainer.memberTurns(member);
  if (turns <= 0) return name + ": no tiene turnos a cubrir.";
  std::string line = name + " (" + TurnCount(turns) + "): ";
  const auto got = explainer.placements(member);
  if (explainer.options(member).empty()) {
    line += "no eligió ninguna materia";
  } else if (got.empty()) {
    line += "no obtuvo ninguna de sus opciones";
  } else {
    line += "obtuvo " + Placements(lists, got);
  }
  if (const long long left = explainer.unassignedTurns(member); left > 0)
    line += "; " + TurnCount(left) + " sin asignar";
  return line + ".";
}

std::string MemberExplanation(const DistributionExplainer& explainer, const InputLists& lists, int member) {
  std::string text = MemberHeadline(explainer, lists, member) + "\n";
  if (explainer.memberTurns(member) <= 0 || explainer.options(member).empty()) return text;
  const auto better = explainer.betterOptions(member);
  if (better.empty()) return text + "  No eligió ninguna opción mejor que las que obtuvo.\n";
  for (const ForcedOption& forced : better)
    text += "  " + ForcedOptionSentence(explainer, lists, forced) + "\n";
  return text;
}

std::string CourseExplanation(const DistributionExplainer& explainer, const InputLists& lists, int course) {
  const long long uncovered = explainer.uncoveredTurns(course);
  const long long needed = explainer.courseTurns(course);
  std::string text = CourseName(lists, course) + ": ";
  text += uncovered == needed ? std::string("sin cubrir")
                              : std::to_string(uncovered) + " de " + TurnCount(needed) + " sin cubrir";
  text += ".\n";
  const auto candidates = explainer.candidatesFor(course);
  if (candidates.empty()) {
    return text + (uncovered == needed ? "  Nadie la eligió entre sus opciones.\n"
                                       : "  Nadie más la eligió entre sus opciones.\n");
  }
  for (const ForcedOption& forced : candidates)
    text += "  " + ForcedOptionSentence(explainer, lists, forced) + "\n";
  return text;
}

std::string FormatExplanation(const CategoryProfile& profile, const DistributionExplainer& explainer,
                              const InputLists& lists, const std::vector<int>& members, bool namedMembers,
                              const ExplanationProgress& progress) {
  const auto uncovered = explainer.uncoveredCourses();
  const std::size_t total = members.size() + uncovered.size();
  std::size_t done = 0;
  const auto keepGoing = [&] { return !progress || progress(++done, total); };

  std::string out = std::string(profile.caption) + "\n";
  out += "Costo total: " + std::to_string(explainer.totalCost()) + "\n";
  if (members.empty() && !namedMembers) {
    out += "\n" + std::string(kEveryoneGotFirstChoice) + "\n";
  }
  for (const int member : members) {
    out += "\n" + MemberExplanation(explainer, lists, member);
    if (!keepGoing()) return out;
  }

  out += "\n";
  if (uncovered.empty()) return out + "Todas las materias quedaron cubiertas.\n";
  out += "Materias con turnos sin cubrir:\n";
  for (const int course : uncovered) {
    out += "\n" + CourseExplanation(explainer, lists, course);
    if (!keepGoing()) return out;
  }
  return out;
}

}  // namespace tarvelo
