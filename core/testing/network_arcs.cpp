/*
 * Looks arcs up by what they mean, with linear scans over the meaning table. An arc's position in
 * that table is its number in the network, so the results can index flows and costs directly.
 */
#include "testing/network_arcs.h"

namespace tarvelo::testing {

ProfessorsArc ProfessorsArcEnds(const ProfessorsNetwork& network, int arc) {
  const ArcMeaning& meaning = network.meanings[static_cast<std::size_t>(arc)];
  // Vacancy arcs carry the marker kVacancy as member, which is replaced by the real source node.
  return {meaning.member == kVacancy ? network.vacancySource() : meaning.member, meaning.course};
}

// Returns the first match; callers must test for -1 before using it as an index.
int ArcOfMeaning(const ArcMeanings& meanings, ArcKind kind, int member, int course) {
  for (std::size_t a = 0; a < meanings.size(); ++a) {
    const ArcMeaning& meaning = meanings[a];
    if (meaning.kind == kind && meaning.member == member && meaning.course == course)
      return static_cast<int>(a);
  }
  return -1;
}

std::vector<int> TurnArcs(const ArcMeanings& meanings, int member, int course) {
  std::vector<int> arcs;
  for (std::size_t a = 0; a < meanings.size(); ++a) {
    const ArcMeaning& meaning = meanings[a];
    if (meaning.givesTurn() && meaning.member == member && meaning.course == course) {
      arcs.push_back(static_cast<int>(a));
    }
  }
  return arcs;
}

std::vector<int> AllTurnArcs(const ArcMeanings& meanings) {
  std::vector<int> arcs;
  for (std::size_t a = 0; a < meanings.size(); ++a) {
    if (meanings[a].givesTurn()) arcs.push_back(static_cast<int>(a));
  }
  return arcs;
}

}  // namespace tarvelo::testing
