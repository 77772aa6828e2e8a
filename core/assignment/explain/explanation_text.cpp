#include "assignment/explain/explanation_text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "data/file_system.h"
#include "data/wording.h"

namespace tarvelo {
namespace {

// `member` counts from 0 and is not checked, so kVacancy must be sorted out before a name is asked
// for, as ChainClauses does.
std::string StaffName(const InputLists& lists, int member) {
  return Quoted(lists.staff[static_cast<std::size_t>(member)]);
}

// `course` indexes the list directly, without the -1 of the arrays in ExplainedNetwork. Since 0
// means "no course" in moves and releases, callers branch on 0 before asking for a name.
std::string CourseName(const InputLists& lists, int course) {
  return Quoted(lists.courses[static_cast<std::size_t>(course)]);
}

// "su 2ª opción («Física II»)", "su optativa («Robótica»)".
std::string Option(const InputLists& lists, int rank, int course) {
  return "su " + RankName(rank) + " (" + CourseName(lists, course) + ")";
}

// Spanish writes "e" for "y" before a word that starts with the sound of i ("Física e
// Informática"), but not before hie-, hia- ("agua y hielo"). A name's opening « is no sound.
bool StartsWithISound(std::string_view text) {
  // The « takes two bytes in UTF-8, hence 2; with it in place, no prefix below could match a
  // quoted name.
  if (text.starts_with("\xC2\xAB")) text.remove_prefix(2);
  const auto starts = [&](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; };
  // The accented í and Í are two-byte sequences, so whole prefixes are compared instead of single
  // characters.
  for (const std::string_view i : {"i", "I", "\xC3\xAD", "\xC3\x8D"}) {
    if (starts(i)) return true;
  }
  for (const std::string_view hi : {"hi", "Hi", "HI", "h\xC3\xAD", "H\xC3\xAD"}) {
    if (!starts(hi)) continue;
    const std::string_view rest = text.substr(hi.size());
    // The letter after "hi" decides: "Historia" leaves "storia", no vowel, so it takes "e";
    // "Hielo" leaves "elo", so it keeps "y". A bare "hi" counts as the sound too.
    return rest.empty() || std::string_view("aeouAEOU").find(rest.front()) == std::string_view::npos;
  }
  return false;
}

// "a", "a y b", "a, b y c".
std::string JoinClauses(const std::vector<std::string>& clauses) {
  std::string joined;
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    // The separator goes before a clause and depends on whether it is the last: «Química»,
    // «Física», «Informática» become "«Química», «Física» e «Informática»". Only the last
    // separator has to look at the sound that follows. A single clause gets none, and an empty
    // list gives an empty string.
    if (i > 0 && i + 1 < clauses.size()) {
      joined += ", ";
    } else if (i > 0) {
      joined += StartsWithISound(clauses[i]) ? " e " : " y ";
    }
    joined += clauses[i];
  }
  return joined;
}

// "«Óptica» quedaría sin cubrir": `course` gets one more uncovered turn.
std::string BecomesUncovered(const DistributionExplainer& explainer, const InputLists& lists, int course) {
  // The explainer's count is that of the present distribution, so the one turn about to be lost is
  // added here. A course of 1 turn with 0 uncovered reaches 1 of 1 and is wholly uncovered; one of
  // 4 turns with 1 uncovered reaches 2, and the number is told.
  const long long after = explainer.uncoveredTurns(course) + 1;
  if (after == explainer.courseTurns(course)) return CourseName(lists, course) + " quedaría sin cubrir";
  return CourseName(lists, course) + " quedaría con " + TurnCount(after) + " sin cubrir";
}

// "«Óptica», hoy sin cubrir, quedaría cubierta": one uncovered turn of `course` gets covered.
std::string GetsCovered(const DistributionExplainer& explainer, const InputLists& lists, int course) {
  // Expects at least one uncovered turn now. With 1 of 1 the course goes from uncovered to
  // covered; with 1 of 4 it was partly covered already, so the wording says what was lacking; with
  // 3 it goes from 3 to 2.
  const long long now = explainer.uncoveredTurns(course);
  const std::string name = CourseName(lists, course);
  if (now == 1 && now == explainer.courseTurns(course)) return name + ", hoy sin cubrir, quedaría cubierta";
  if (now == 1) return name + " quedaría cubierta (hoy tiene 1 turno sin cubrir)";
  return name + " pasaría de " + TurnCount(now) + " sin cubrir a " + std::to_string(now - 1);
}

// The uncovered turns' move: one course is covered and another left uncovered. Course 0 is
// the turns nobody covers nor is asked for: the course left (or covered) changes the turns
// covered in all.
std::vector<std::string> VacancyClauses(const DistributionExplainer& explainer, const InputLists& lists,
                                        const ChainMove& move) {
  // What moves here is the lack of a teacher, so the direction is the reverse of a staff move:
  // `from` is the course that gets covered and `to` the one that loses a turn.
  if (move.from == 0)
    return {BecomesUncovered(explainer, lists, move.to) + " (un turno cubierto menos en total)"};
  if (move.to == 0) return {GetsCovered(explainer, lists, move.from) + " (un turno cubierto más en total)"};
  return {GetsCovered(explainer, lists, move.from), BecomesUncovered(explainer, lists, move.to)};
}

// A staff member's move: from one course (or an unassigned turn) to another.
std::string MoveClause(const InputLists& lists, const ChainMove& move) {
  const std::string name = StaffName(lists, move.member);
  // Course 0 stands for an unassigned turn, and the rank on that side has no option to name, so
  // both cases with a 0 are settled before the general one names two courses.
  if (move.from == 0) {
    return name + " tomaría " + Option(lists, move.toRank, move.to) + " con un turno que tiene sin asignar";
  }
  if (move.to == 0) {
    return name + " quedaría con un turno sin asignar al dejar " + Option(lists, move.fromRank, move.from);
  }
  return name + " pasaría de " + Option(lists, move.fromRank, move.from) + " a " +
         Option(lists, move.toRank, move.to);
}

// Every step of the chain, the uncovered turns' own included, then what the member gives up.
std::vector<std::string> ChainClauses(const DistributionExplainer& explainer, const InputLists& lists,
                                      const ForcedOption& forced) {
  std::vector<std::string> clauses;
  for (const ChainMove& move : forced.chain) {
    // The vacancy is no staff member, so it must be told apart before MoveClause looks up a name.
    // Its move can give two clauses, one per course, where a staff move gives one.
    if (move.member == kVacancy) {
      for (auto& clause : VacancyClauses(explainer, lists, move)) clauses.push_back(std::move(clause));
    } else {
      clauses.push_back(MoveClause(lists, move));
    }
  }
  // The release is kept outside the chain, in fields of its own; a releasedCourse of 0 means that
  // the member gives up no course, and then nothing is added.
  if (forced.releasedCourse != 0) {
    clauses.push_back(StaffName(lists, forced.member) + " dejaría " +
                      Option(lists, forced.releasedRank, forced.releasedCourse));
  }
  return clauses;
}

std::string ImpossibilityReason(const InputLists& lists, const ForcedOption& forced,
                                ExplanationReader reader) {
  switch (forced.impossibility) {
    case Impossibility::MemberHasNoTurns:
      return StaffName(lists, forced.member) + " no tiene turnos a cubrir";
    case Impossibility::CourseNeedsNoTurns:
      return CourseName(lists, forced.course) + " no necesita turnos de esta categoría";
    case Impossibility::CourseFixed:
      return CourseName(lists, forced.course) + " tiene todos sus turnos fijados (" +
             (reader == ExplanationReader::CommandLine
                  ? std::string("«tarvelo-cli fijados» muestra a quién y por qué")
                  : "a quién y por qué: «" + std::string(kShowFixedPlacements) + "»") +
             ")";
    case Impossibility::None:
    case Impossibility::NoWay:
      break;
  }
  return "ninguna distribución lo permite";
}

std::string Placements(const InputLists& lists, const std::vector<Placement>& got) {
  std::vector<std::string> parts;
  for (const Placement& p : got) parts.push_back(Option(lists, p.rank, p.course));
  return JoinClauses(parts);
}

}  // namespace

// The figures are the networks' own (assignment/professors/professors_network.cpp,
// assignment/assistants/assistants_network.cpp).
std::string CostScaleText(const CategoryProfile& profile) {
  if (profile.solver == SolverKind::Professors) {
    return "Escala de costos: cada turno en una de las primeras opciones de un profesor, tantas como sus "
           "turnos, "
           "cuesta 1; en otra de sus opciones, el número de la opción (2, 3 o 4); en su optativa, 5; cada "
           "turno sin asignar y cada materia sin cubrir, 50 (una optativa sin cubrir, 6). Así, «1 más» es "
           "poco "
           "(un turno una opción más abajo) y «50 más» es un turno sin asignar o una materia sin cubrir más.";
  }
  return "Escala de costos: a un docente de un turno, su 1ª opción cuesta 1, la 2ª 2, la 3ª 3 y la 4ª 4; a "
         "uno "
         "de varios turnos, cada turno en su 1ª o su 2ª opción cuesta 1, en la 3ª 2 y en la 4ª 3; cada turno "
         "sin "
         "asignar cuesta 50, y cada turno de materia sin cubrir otros 50. Así, «1 más» es poco (un turno una "
         "opción más abajo) y «50 más» es un turno sin asignar o sin cubrir más.";
}

namespace {

// Runs `explain(i)` for i in [0, count) on the processors this process may use, the answers in order;
// `progress` is told on the calling thread as they are done, and false stops the rest.
// An explanation left undone when stopped is empty.
//
// Each answer has a slot of its own, written by the one thread that made it and read once every
// thread has joined, so the threads share nothing but the next index and the count done: no lock
// is taken per answer (tens of thousands of them at the largest lists, a few microseconds each).
// The calling thread only reports the count now and then, as a progress display needs.
std::vector<std::string> ExplainAll(std::size_t count, const std::function<std::string(std::size_t)>& explain,
                                    const std::function<bool(std::size_t done)>& progress,
                                    const std::function<bool()>& stopRequested) {
  std::vector<std::string> answers(count);
  std::vector<char> finished(count, 0);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable ended;
  std::size_t workersLeft = 0;
  std::exception_ptr failure;
  const auto explainOne = [&](std::size_t i) {
    try {
      answers[i] = explain(i);
      finished[i] = 1;
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      stop.store(true);
    }
    done.fetch_add(1, std::memory_order_relaxed);
  };
  const auto goOn = [&] { return !stop.load() && !(stopRequested && stopRequested()); };

  const std::size_t threads = std::min<std::size_t>(count, UsableProcessors());
  if (threads <= 1) {
    for (std::size_t i = 0; i < count && goOn(); ++i) {
      explainOne(i);
      if (progress && !progress(i + 1)) break;
    }
  } else {
    workersLeft = threads;
    const auto work = [&] {
      // A few neighbouring answers at a time: their slots share cache lines.
      constexpr std::size_t kRun = 8;
      const auto explainRun = [&](std::size_t first) {  // false once stopped
        for (std::size_t i = first; i < std::min(count, first + kRun); ++i) {
          if (!goOn()) return false;
          explainOne(i);
        }
        return true;
      };
      for (std::size_t first = next.fetch_add(kRun); first < count && explainRun(first);
           first = next.fetch_add(kRun)) {
      }
      std::lock_guard lock(mutex);
      if (--workersLeft == 0) ended.notify_one();
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work);
    constexpr auto kProgressInterval = std::chrono::milliseconds(40);
    std::size_t told = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      const bool allEnded = ended.wait_for(lock, kProgressInterval, [&] { return workersLeft == 0; });
      const std::size_t now = done.load(std::memory_order_relaxed);
      if (progress && now > told && !stop.load()) {
        told = now;
        lock.unlock();
        if (!progress(told)) stop.store(true);
        lock.lock();
      }
      if (allEnded) break;
    }
    lock.unlock();
    for (auto& worker : workers) worker.join();
  }
  if (failure) std::rethrow_exception(failure);
  // A stopped run keeps the answers done in order, up to the first one missing.
  for (std::size_t i = 0; i < count; ++i) {
    if (!finished[i]) {
      for (std::size_t j = i; j < count; ++j) answers[j].clear();
      break;
    }
  }
  return answers;
}

}  // namespace

std::string ForcedOptionSentence(const DistributionExplainer& explainer, const InputLists& lists,
                                 const ForcedOption& forced, ExplanationReader reader) {
  const std::string option = Option(lists, forced.rank, forced.course);
  const std::string name = StaffName(lists, forced.member);
  if (!forced.increase)
    return "Darle a " + name + " " + option + " es imposible: " + ImpossibilityReason(lists, forced, reader) +
           ".";
  const auto clauses = ChainClauses(explainer, lists, forced);
  if (*forced.increase == 0) {
    // Several options count the same, so the distribution is one of several equally good.
    const std::string instead =
        forced.releasedCourse == 0 ? "el turno que tiene sin asignar" : "la que obtuvo";
    return name + " no obtuvo " + option + ", pero su " + RankName(forced.rank) + " vale lo mismo que " +
           instead + ": se eligió una de varias distribuciones igual de buenas." +
           (clauses.empty() ? "" : " Para dársela sin cambiar el costo total, " + JoinClauses(clauses) + ".");
  }
  return "Darle a " + name + " " + option + " costaría " + std::to_string(*forced.increase) + " más" +
         (clauses.empty() ? "" : ": " + JoinClauses(clauses)) + ".";
}

std::string MemberHeadline(const DistributionExplainer& explainer, const InputLists& lists, int member) {
  const std::string name = StaffName(lists, member);
  const int turns = explainer.memberTurns(member);
  if (turns <= 0) return name + ": no tiene turnos a cubrir.";
  std::string line = name + " (" + TurnCount(turns) + "): ";
  const auto got = explainer.placements(member);
  // Having chosen nothing is asked first, because such a member could also have no placements and
  // would be told that it missed options it never named.
  if (explainer.options(member).empty()) {
    line += "no eligió ninguna materia";
  } else if (got.empty()) {
    line += "no obtuvo ninguna de sus opciones";
  } else {
    line += "obtuvo " + Placements(lists, got);
  }
  // Added to whichever ending came before, so a member with some of its turns placed reads both
  // what it obtained and how many turns are left over.
  if (const long long left = explainer.unassignedTurns(member); left > 0)
    line += "; " + TurnCount(left) + " sin asignar";
  return line + ".";
}

std::string MemberExplanation(const DistributionExplainer& explainer, const InputLists& lists, int member,
                              ExplanationReader reader) {
  // A fixed member is answered with the reason first; its other turns, if any, as any member's.
  const auto fixed = explainer.fixedPlacements(member);
  std::string reasons;
  for (const auto& placement : fixed)
    reasons += StaffName(lists, member) + ": " + FixedPlacementReasonText(lists, placement) + ".\n";
  if (!fixed.empty() && explainer.memberTurns(member) <= 0) return reasons;
  std::string text = reasons + MemberHeadline(explainer, lists, member) + "\n";
  if (explainer.memberTurns(member) <= 0 || explainer.options(member).empty()) return text;
  const auto better = explainer.betterOptions(member);
  if (better.empty()) return text + "  No eligió ninguna opción mejor que las que obtuvo.\n";
  for (const ForcedOption& forced : better)
    text += "  " + ForcedOptionSentence(explainer, lists, forced, reader) + "\n";
  return text;
}

std::string CourseExplanation(const DistributionExplainer& explainer, const InputLists& lists, int course,
                              const std::vector<int>& explainedMembers) {
  const long long uncovered = explainer.uncoveredTurns(course);
  const long long needed = explainer.courseTurns(course);
  std::string text = CourseName(lists, course) + ": ";
  text += uncovered == needed ? std::string("sin cubrir")
                              : std::to_string(uncovered) + " de " + TurnCount(needed) + " sin cubrir";
  text += ".\n";
  // A member without turns cannot take it, and a member explained above was asked about it there.
  const auto explainedAbove = [&](int member) {
    // Being in the list is not enough: MemberExplanation writes sentences for the better options
    // alone. A listed member for whom this course is not one of those has to be answered here, or
    // its cost would appear nowhere.
    if (std::find(explainedMembers.begin(), explainedMembers.end(), member) == explainedMembers.end())
      return false;
    for (const MemberOption& option : explainer.options(member)) {
      if (option.course == course) return explainer.isBetterOption(member, option);
    }
    return false;
  };
  std::vector<std::string> above;
  bool turnless = false;  // someone without turns chose it
  // The filter also takes notes: it sets `turnless` and fills `above`, so both are read after this
  // call. Lack of turns is tested first, which keeps such a member out of `above` even when it was
  // explained earlier.
  const auto candidates = explainer.candidatesFor(course, [&](int member) {
    if (explainer.memberTurns(member) <= 0) {
      turnless = true;
      return false;
    }
    if (!explainedAbove(member)) return true;
    above.push_back(StaffName(lists, member));
    return false;
  });
  for (const ForcedOption& forced : candidates)
    text += "  " + ForcedOptionSentence(explainer, lists, forced) + "\n";
  if (!above.empty()) text += "  Lo que costaría dársela a " + JoinClauses(above) + " está más arriba.\n";
  if (candidates.empty() && above.empty()) {
    // "Nadie más" is for a course with some turn covered, as someone already has it. If a course
    // is wholly uncovered and its one chooser has no turns, the line reads "Nadie con turnos a
    // cubrir la eligió entre sus opciones".
    text += std::string(uncovered == needed ? "  Nadie" : "  Nadie más") +
            (turnless ? " con turnos a cubrir" : "") + " la eligió entre sus opciones.\n";
  }
  return text;
}

std::vector<std::string> ExplanationParts(const CategoryProfile& profile,
                                          const DistributionExplainer& explainer, const InputLists& lists,
                                          const std::vector<int>& members, bool namedMembers,
                                          const ExplanationProgress& progress,
                                          const std::function<bool()>& stopRequested,
                                          const std::function<void()>& explainerDone) {
  const auto totalCost = explainer.totalCost();
  const auto uncovered = explainer.uncoveredCourses();
  const std::size_t total = members.size() + uncovered.size();
  explainer.answerInAdvance(members, uncovered, stopRequested);
  // Each answer with the blank line before it; empty when left undone.
  auto answers = ExplainAll(
      total,
      [&](std::size_t i) {
        return "\n" + (i < members.size()
                           ? MemberExplanation(explainer, lists, members[i])
                           : CourseExplanation(explainer, lists, uncovered[i - members.size()], members));
      },
      [&](std::size_t done) { return !progress || progress(done, total); }, stopRequested);
  if (explainerDone) explainerDone();

  std::vector<std::string> parts;
  parts.reserve(total + 2);
  std::string head = std::string(profile.caption) + "\n";
  head += "Costo total: " + std::to_string(totalCost) + "\n";
  head += CostScaleText(profile) + "\n";
  if (members.empty() && !namedMembers) head += "\n" + std::string(kEveryoneGotFirstChoice) + "\n";
  parts.push_back(std::move(head));
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (answers[i].empty()) return parts;
    parts.push_back(std::move(answers[i]));
  }
  if (uncovered.empty()) {
    parts.emplace_back("\nTodas las materias quedaron cubiertas.\n");
    return parts;
  }
  parts.emplace_back("\nMaterias con turnos sin cubrir:\n");
  for (std::size_t i = members.size(); i < total; ++i) {
    if (answers[i].empty()) return parts;
    parts.push_back(std::move(answers[i]));
  }
  return parts;
}

std::string FormatExplanation(const CategoryProfile& profile, const DistributionExplainer& explainer,
                              const InputLists& lists, const std::vector<int>& members, bool namedMembers,
                              const ExplanationProgress& progress,
                              const std::function<bool()>& stopRequested) {
  return JoinedParts(
      ExplanationParts(profile, explainer, lists, members, namedMembers, progress, stopRequested, {}));
}

std::string JoinedParts(const std::vector<std::string>& parts) {
  std::size_t size = 0;
  for (const auto& part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const auto& part : parts) text += part;
  return text;
}

}  // namespace tarvelo
