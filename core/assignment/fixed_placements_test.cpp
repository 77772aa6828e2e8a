// Fixed placements: on seeded random departments of every category, the distribution with
// random fixed placements costs what LEMON finds for the network without them in which the
// same placements are lower bounds, its remainder is certified optimal, and every placement
// is on its course's line; each reason a placement cannot hold; adding, replacing and
// removing them as the clerk does; and their file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assignment/category_network.h"
#include "assignment/distribution_solver.h"
#include "assignment/explain/distribution_explainer.h"
#include "assignment/explain/explanation_text.h"
#include "assignment/fixed_placements.h"
#include "assignment/satisfaction.h"
#include "data/category_profile.h"
#include "data/distribution_report.h"
#include "data/fixed_placement_file.h"
#include "testing/assistants_instances.h"
#include "testing/fixed_placement_instances.h"
#include "testing/flow_certificate.h"
#include "testing/professors_instances.h"

namespace tarvelo {
namespace {

using testing::SeededRandom;

// One random case with what is needed to solve it. The profile is held by pointer and not owned,
// and the label names the seed in failure messages.
struct Department {
  const CategoryProfile* profile;
  InputLists lists;
  PreferenceTable table;
  std::string label;
};

// Checks one department in three ways: against an independent solver, by a certificate on the
// reduced network, and by reading the course lines of the result. A failed ASSERT leaves this
// function alone, so the caller's loop goes on with the next department.
void ExpectOptimalWithPlacements(const Department& department, const FixedPlacements& fixed) {
  const auto& label = department.label;
  const auto& profile = *department.profile;
  // Built without the placements, because LEMON is to meet them as lower bounds on the arcs of the
  // full network and not as turns already taken away.
  auto plain = CategoryNetwork::Build(profile, department.lists, department.table);
  ASSERT_TRUE(plain.ok()) << label;
  auto solved = SolveDistribution(profile, department.lists, department.table, {}, fixed);
  ASSERT_TRUE(solved.ok()) << label << ": " << solved.error().message();

  const testing::LowerBounds bounds = testing::BoundsOf(*plain, fixed);
  // Where LEMON is not available this comparison is left out, and the certificate and line checks
  // below still run.
  if (testing::LemonAvailable()) {
    // Both costs cover the placements and the remainder together, so a wrong fixed cost shows here
    // as much as a remainder that is not optimal.
    EXPECT_EQ(testing::LemonOptimalCostWithLowerBounds(plain->flowNetwork(), bounds.perArc, bounds.exact),
              solved->totalCost)
        << label;
  }
  // What the engine solved is certified optimal on its own terms too.
  auto reduced = CategoryNetwork::Build(profile, department.lists, department.table, fixed);
  ASSERT_TRUE(reduced.ok()) << label;
  FinalSolution solution;
  // The engine is run directly on the reduced network because the certificate needs the flows and
  // potentials, not just the finished distribution.
  const SolveOutcome outcome = RunEngine(reduced->flowNetwork(), {}, solution);
  const auto certificate =
      testing::CertifyOptimalFlow(reduced->flowNetwork(), solution.flows, solution.potentials);
  EXPECT_TRUE(certificate.ok()) << label << ": " << (certificate.ok() ? "" : certificate.problems.front());
  // The engine's cost is for the remainder alone. Adding the cost of the placements must give the
  // total that SolveDistribution reports.
  EXPECT_EQ(outcome.totalCost + reduced->fixedCost(), solved->totalCost) << label;

  // Every placement is on its course's line, as many times as its turns (with the others
  // the solver gave the same member there).
  std::vector<std::vector<long long>> placed(static_cast<std::size_t>(department.lists.staffCount()),
                                             std::vector<long long>(department.lists.courses.size(), 0));
  // Two placements of one member on the same course are added together first, so the count below
  // is compared with their sum and not with each one apart.
  for (const auto& p : fixed)
    placed[static_cast<std::size_t>(p.member)][static_cast<std::size_t>(p.course)] += p.turns;
  for (const auto& p : fixed) {
    // Course indices start at 1 and the lines of the distribution at 0, hence the - 1.
    const auto& staff = solved->distribution.courses[static_cast<std::size_t>(p.course - 1)].staff;
    // At least, and not exactly: a member with turns left over may be given the same course again
    // by the solver. With 1 turn fixed there and 1 more solved, the count is 2 against 1.
    EXPECT_GE(std::count(staff.begin(), staff.end(), p.member),
              placed[static_cast<std::size_t>(p.member)][static_cast<std::size_t>(p.course)])
        << label << ": member " << p.member << " course " << p.course;
  }
  // A course's line still adds up: its members' turns and the uncovered ones are its turns.
  for (int c = 1; c <= department.lists.lastCourseIndex(); ++c) {
    // This catches a course whose fixed turns are counted twice or lost when they are added back.
    // For professors the sum must be 1: either one name and nothing uncovered, or no name and one
    // uncovered turn.
    const auto& line = solved->distribution.courses[static_cast<std::size_t>(c - 1)];
    EXPECT_EQ(static_cast<long long>(line.staff.size()) + line.uncoveredTurns,
              CourseTakesTurns(profile, department.lists, c))
        << label << ": course " << c;
  }
}

// The label is made from the seed, so a failing department can be built again from its message.
Department ProfessorsDepartment(const testing::ProfessorsShape& shape, std::uint64_t seed) {
  auto instance = testing::RandomProfessorsInstance(shape, seed);
  return {&ProfileOf(CategoryKey::Prof), std::move(instance.lists), std::move(instance.table),
          "Prof seed " + std::to_string(seed)};
}

// Takes the category as an argument because the same instance generator serves more than one. The
// label is the one the instance brings.
Department AssistantsDepartment(CategoryKey key, const testing::AssistantsShape& shape, std::uint64_t seed) {
  auto instance = testing::RandomAssistantsInstance(shape, seed);
  return {&ProfileOf(key), std::move(instance.lists), std::move(instance.table), instance.label};
}

TEST(FixedPlacementsDifferential, ProfessorsRandomDepartments) {
  for (std::uint64_t k = 0; k < 300; ++k) {
    // The shape is drawn from the same number that seeds the department, so k alone decides the
    // whole case and a failure repeats on the next run.
    SeededRandom random(4100 + k);
    // The added 1 keeps at least one professor in the department, while the course counts have no
    // such minimum.
    const testing::ProfessorsShape shape{.professors = 1 + random.below(30),
                                         .regularCourses = random.below(40),
                                         .optionalCourses = random.below(6)};
    const auto department = ProfessorsDepartment(shape, 4100 + k);
    // The placements have a seed of their own, 7 * k + 1, and at least one is asked for, so that
    // the case is not the plain distribution.
    ExpectOptimalWithPlacements(
        department, testing::RandomPlacements(*department.profile, department.lists, department.table,
                                              7 * k + 1, 1 + random.below(8)));
  }
}

TEST(FixedPlacementsDifferential, AssistantsRandomDepartments) {
  for (std::uint64_t k = 0; k < 300; ++k) {
    // Even k takes one category and odd k the other, 150 departments for each.
    const auto key = k % 2 == 0 ? CategoryKey::JtpAy1 : CategoryKey::AySeg;
    const auto department = AssistantsDepartment(key, testing::RandomSmallShape(5200 + k, 25, 12), 5200 + k);
    SeededRandom random(k);
    ExpectOptimalWithPlacements(
        department, testing::RandomPlacements(*department.profile, department.lists, department.table,
                                              11 * k + 3, 1 + random.below(10)));
  }
}

TEST(FixedPlacementsDifferential, DepartmentSize) {
  // Few seeds, as these departments are meant to have the size of a real one. Each k solves one of
  // professors and one of assistants, so both kinds are tried with 20 placements asked for.
  for (std::uint64_t k = 0; k < 5; ++k) {
    const auto professors = ProfessorsDepartment(testing::ProfessorsDepartmentShape(1), 6000 + k);
    ExpectOptimalWithPlacements(professors, testing::RandomPlacements(*professors.profile, professors.lists,
                                                                      professors.table, k, 20));
    const auto assistants = AssistantsDepartment(CategoryKey::JtpAy1, testing::DepartmentShape(1), 6100 + k);
    ExpectOptimalWithPlacements(assistants, testing::RandomPlacements(*assistants.profile, assistants.lists,
                                                                      assistants.table, k, 20));
  }
}

// Without placements the network, and so every file, is the one built before they existed.
TEST(FixedPlacementsDifferential, NoPlacementsChangeNothing) {
  // The placements argument is left out on one side and given empty on the other. The two must
  // agree on the starting flow, the report and the cost.
  const auto department = AssistantsDepartment(CategoryKey::AySeg, testing::DepartmentShape(1), 77);
  auto plain = CategoryNetwork::Build(*department.profile, department.lists, department.table);
  auto none = CategoryNetwork::Build(*department.profile, department.lists, department.table, {});
  ASSERT_TRUE(plain.ok() && none.ok());
  EXPECT_EQ(plain->flowNetwork().initialFlow, none->flowNetwork().initialFlow);
  // No placement must add no cost, or totals would change for those who fix nothing.
  EXPECT_EQ(none->fixedCost(), 0);
  auto solved = SolveDistribution(*department.profile, department.lists, department.table);
  auto solvedNone = SolveDistribution(*department.profile, department.lists, department.table, {}, {});
  ASSERT_TRUE(solved.ok() && solvedNone.ok());
  // The reports are compared as whole texts, so a difference in order or in wording fails too, and
  // not just one in who teaches what.
  EXPECT_EQ(FormatDistributionReport(*department.profile, department.lists, solved->distribution),
            FormatDistributionReport(*department.profile, department.lists, solvedNone->distribution));
  EXPECT_EQ(solved->totalCost, solvedNone->totalCost);
}

// ---- A small department, by hand.

const CategoryProfile& kProf = ProfileOf(CategoryKey::Prof);
// Stands for the categories whose courses take their own number of turns, where a professors'
// course takes 1.
const CategoryProfile& kJtp = ProfileOf(CategoryKey::JtpAy1);

// Acosta 1 turn, Díaz 2 turns, Pérez nothing recorded; Física I, Química, optional Robótica.
struct Small {
  // Lists and table go together: row i of the table belongs to staff[i], and the options are
  // indices into the lists' courses.
  InputLists lists;
  PreferenceTable table;
};
// courseTurns is left empty, since a professors' course takes 1 turn without reading it.
Small SmallProfessors() {
  Small small;
  // The literals are split after \xED because a hex escape takes in every hex digit that follows,
  // and the "a" of "az" is one. \xE9 before "r" needs no split.
  small.lists.staff = {"Acosta Natalia",
                       "D\xED"
                       "az Jimena",
                       "P\xE9rez Juan"};
  small.lists.courses = {"NINGUNA", "F\xEDsica I", "Qu\xEDmica", "Rob\xF3tica"};
  // Two regular courses make indices 1 and 2 regular, and leave Robótica, at 3, as the optional
  // one.
  small.lists.regularCourseCount = 2;
  small.table = PreferenceTable(3, kProf.fieldsPerRow);
  // Column 1 is the first option and holds a course index: Acosta's 1 is Física I, and below
  // Díaz's 2 is Química. Pérez's row is not written, so he has 0 turns.
  small.table.cell(0, kTurnsField) = 1;
  small.table.cell(0, 1) = 1;
  small.table.cell(1, kTurnsField) = 2;
  small.table.cell(1, 1) = 2;
  return small;
}
// No options are written, as the test that uses it judges placements without solving.
Small SmallAssistants() {
  Small small;
  small.lists.staff = {"Ana", "Beto"};
  small.lists.courses = {"NINGUNA", "Lab I", "Lab II"};
  small.lists.regularCourseCount = 2;
  small.lists.courseTurns = {{0, 0}, {2, 0}, {1, 0}};
  small.table = PreferenceTable(2, kJtp.fieldsPerRow);
  // Three turns are more than either course takes, so a placement of Ana's can exceed the course
  // while staying within her own turns.
  small.table.cell(0, kTurnsField) = 3;
  small.table.cell(1, kTurnsField) = 1;
  return small;
}

FixedPlacementRecord Record(std::string member, std::string course, int turns = 1, int line = 2) {
  return {std::move(member), std::move(course), turns, "12/03/2027", "coordina la materia", line};
}

TEST(FixedPlacementErrors, EachNamesThePlacementItsReasonAndWhy) {
  struct Case {
    const char* what;
    bool professors;
    std::vector<FixedPlacementRecord> records;
    std::string why;  // UTF-8
  };
  // In each case the last record is the one that cannot hold, and any record before it does hold.
  // Acosta's second placement makes 1 + 1 = 2 against her 1 turn. Díaz has 2 turns, so hers passes
  // the member's check and fails on the course, where 2 exceeds 1.
  const std::vector<Case> cases = {
      {"member gone",
       true,
       {Record("G\xF3mez Luis", "F\xEDsica I")},
       "«Gómez Luis» ya no figura en Profes.txt"},
      {"course gone",
       true,
       {Record("Acosta Natalia", "F\xEDsica III")},
       "«Física III» ya no figura en las listas de materias"},
      {"more turns than the member has",
       true,
       {Record("Acosta Natalia", "F\xEDsica I"), Record("Acosta Natalia", "Qu\xEDmica", 1, 7)},
       "«Acosta Natalia» tiene 1 turno a cubrir y tendría 2 turnos fijados"},
      {"nothing recorded",
       true,
       {Record("P\xE9rez Juan", "Qu\xEDmica")},
       "«Pérez Juan» tiene 0 turnos a cubrir y tendría 1 turno fijados"},
      {"two professors on one course",
       true,
       {Record("Acosta Natalia", "F\xEDsica I"), Record("D\xED"
                                                        "az Jimena",
                                                        "F\xEDsica I", 1, 7)},
       "«Física I» la cubre un solo profesor y tendría 2 turnos fijados"},
      {"an assistants' course over its turns",
       false,
       {Record("Ana", "Lab II", 2)},
       "«Lab II» necesita 1 turno y tendría 2 turnos fijados"},
  };
  for (const auto& c : cases) {
    const Small small = c.professors ? SmallProfessors() : SmallAssistants();
    const auto& profile = c.professors ? kProf : kJtp;
    const auto errors =
        FixedPlacementErrors(profile, small.lists, small.table, c.records, "/d/DatosAux/Fijados.txt");
    // Exactly one error: the first of two placements that clash must not be reported as well.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    const auto& error = errors.front();
    EXPECT_EQ(error.file, "/d/DatosAux/Fijados.txt") << c.what;
    // The line of the last record, 7 where there are two, shows that the error points at the
    // refused placement and not at the start of the file.
    EXPECT_EQ(error.line, c.records.back().line) << c.what;
    EXPECT_NE(error.reason.find("la asignación fija de " + FixedPlacementName(c.records.back())),
              std::string::npos)
        << c.what << ": " << error.reason;
    EXPECT_NE(error.reason.find("(«coordina la materia»)"), std::string::npos) << c.what;
    EXPECT_NE(error.reason.find(c.why), std::string::npos) << c.what << ": " << error.reason;
    EXPECT_NE(error.reason.find("tarvelo-cli liberar"), std::string::npos) << c.what;
    // The solver refuses it, before anything is solved.
    auto resolved = ResolveFixedPlacements(profile, small.lists, small.table, c.records, "f");
    // The same records go through the resolving step, which must give back an error and not a
    // shorter list of placements.
    EXPECT_FALSE(resolved.ok()) << c.what;
  }
}

TEST(FixedPlacementErrors, NamesAreMatchedByTheOneRule) {
  const Small small = SmallProfessors();
  auto resolved =
      ResolveFixedPlacements(kProf, small.lists, small.table, {Record("diaz  JIMENA", "quimica")}, "f");
  // Differs from the list in case, accents and a double blank. The letters typed are plain ASCII,
  // the same bytes in UTF-8 and Windows-1252, so they can stand in a saved record.
  ASSERT_TRUE(resolved.ok()) << resolved.error().message();
  ASSERT_EQ(resolved->size(), 1u);
  // The staff index counts from 0, so Díaz is 1. The course index counts NINGUNA as 0, so Química
  // is 2.
  EXPECT_EQ((*resolved)[0].member, 1);
  EXPECT_EQ((*resolved)[0].course, 2);
}

TEST(FixedPlacementsSolved, AProfessorFixedOnACourseNotChosenTeachesItAndTheRestIsOptimal) {
  const Small small = SmallProfessors();
  // Díaz chose Química; fixed on Física I, her second turn still goes to Química, and Acosta,
  // who chose Física I, is left without it.
  FixedPlacements fixed{{1, 1, 1, "coordina la materia", "12/03/2027"}};
  auto solved = SolveDistribution(kProf, small.lists, small.table, {}, fixed);
  ASSERT_TRUE(solved.ok());
  // courses[0] is Física I, as the lines of the distribution have no entry for NINGUNA.
  EXPECT_EQ(solved->distribution.courses[0].staff, std::vector<int>{1});
  EXPECT_EQ(solved->distribution.courses[1].staff, std::vector<int>{1});
  // Acosta has 1 turn and no course. Pérez is not here although he has no course either, because
  // he has 0 turns to cover.
  EXPECT_EQ(solved->distribution.unassignedStaff, std::vector<int>{0});
  // The report is in Windows-1252 with CRLF line ends, and shows a fixed turn like any other. The
  // optional course nobody took reads "Nadie".
  EXPECT_EQ(FormatDistributionReport(kProf, small.lists, solved->distribution),
            "F\xEDsica I ..... D\xED"
            "az Jimena\r\nQu\xEDmica ..... D\xED"
            "az Jimena\r\nRob\xF3tica ..... Nadie\r\n"
            "\r\n\r\nFalta asignar alguna materia a:\r\n\r\nAcosta Natalia\r\n");
}

TEST(FixedPlacementsSolved, TheSummaryCountsThemApartAndTheExplanationGivesTheReason) {
  const Small small = SmallProfessors();
  FixedPlacements fixed{{1, 1, 1, "coordina la materia", "12/03/2027"}};
  auto solved = SolveDistribution(kProf, small.lists, small.table, {}, fixed);
  ASSERT_TRUE(solved.ok());
  const auto satisfaction = MeasureSatisfaction(kProf, small.lists, small.table, *solved);
  // Díaz's 2 turns are split: 1 is counted as fixed and 1 by option. A fixed turn counted under
  // both would make the summary exceed her turns.
  EXPECT_EQ(satisfaction.fixedTurns, 1);
  EXPECT_EQ(satisfaction.turnsByOption[0], 1);  // Díaz's other turn, on Química
  // A pair is a course index and an option number: {1, 0} is Física I, which she did not choose,
  // and {2, 1} is Química as her first option.
  EXPECT_EQ(satisfaction.members[1].fixed, (std::vector<Placement>{{1, 0}}));
  EXPECT_EQ(satisfaction.members[1].assignments, (std::vector<Placement>{{2, 1}}));
  const auto text = FormatSatisfaction(kProf, small.lists, small.table, satisfaction);
  EXPECT_NE(
      text.find("Turnos asignados a la optativa no regular: 0\nTurnos fijados: 1\nTurnos sin asignar: 1\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("  Acosta Natalia: ninguna de sus opciones; 1 turno sin asignar\n"), std::string::npos)
      << text;
  // The name is looked for in UTF-8 here, where í takes two bytes. A member whose solved turns all
  // went to the first option is not listed, even with a fixed turn elsewhere.
  EXPECT_EQ(text.find("  D\xC3\xAD"
                      "az"),
            std::string::npos)
      << "Díaz got her first choice with her other turn";

  auto explainer = DistributionExplainer::Solve(kProf, small.lists, small.table, fixed);
  ASSERT_TRUE(explainer.ok());
  // The explainer solves for itself, so its cost must agree with the solver's, or its sentences
  // would speak of another distribution.
  EXPECT_EQ(explainer->totalCost(), solved->totalCost);
  // The fixed turn comes first, on a line of its own with its reason. The headline then says "1
  // turno", because 1 of her 2 is already fixed.
  EXPECT_EQ(MemberExplanation(*explainer, small.lists, 1),
            "«Díaz Jimena»: Fijado en Física I: coordina la materia (desde el 12/03/2027).\n"
            "«Díaz Jimena» (1 turno): obtuvo su 1ª opción («Química»).\n"
            "  No eligió ninguna opción mejor que las que obtuvo.\n");
  // Acosta chose Física I, which the placement takes: the explanation says so.
  const auto acosta = MemberExplanation(*explainer, small.lists, 0);
  EXPECT_EQ(
      acosta,
      "«Acosta Natalia» (1 turno): no obtuvo ninguna de sus opciones; 1 turno sin asignar.\n"
      "  Darle a «Acosta Natalia» su 1ª opción («Física I») es imposible: «Física I» tiene todos sus turnos "
      "fijados («tarvelo-cli fijados» muestra a quién y por qué).\n");
  // Acosta alone: a turn fixed on a course that was not chosen does not put Díaz among those
  // without their first choice.
  EXPECT_EQ(explainer->membersWithoutFirstChoice(), std::vector<int>{0});
}

// ---- Adding and removing.

FixRequest Ask(std::string member, std::string course, std::string reason = "coordina la materia",
               int turns = 1) {
  // Unlike Record, the texts are UTF-8, as typed by the clerk, and the day differs so that the
  // tests can tell a new placement from a saved one.
  return {std::move(member), std::move(course), turns, std::move(reason), "25/12/2026"};
}

TEST(FixedPlacementEdits, AddReplacesTheSameMemberAndCourseAndSaysWhatItDid) {
  const Small small = SmallProfessors();
  // Typed without capitals or accents, to show that what is saved comes from the lists and not
  // from the request.
  auto added = AddFixedPlacement(kProf, small.lists, small.table, {}, Ask("diaz jimena", "fisica i"));
  ASSERT_TRUE(added.ok()) << added.error().message();
  ASSERT_EQ(added->records.size(), 1u);
  EXPECT_EQ(added->records[0].member,
            "D\xED"
            "az Jimena");  // as the list writes it
  EXPECT_EQ(added->records[0].course, "F\xEDsica I");
  EXPECT_EQ(added->records[0].since, "25/12/2026");
  EXPECT_EQ(added->done, "Se fijó a «Díaz Jimena» en «Física I» (1 turno): coordina la materia.");
  // The records of the first answer go in again, as when a saved file is edited twice. The pair is
  // the same and the reason differs.
  auto again = AddFixedPlacement(kProf, small.lists, small.table, added->records,
                                 Ask("Díaz Jimena", "Física I", "  dirige la cátedra"));
  ASSERT_TRUE(again.ok());
  // Still one record: a second one for the same pair would make 2 turns on a course that takes 1.
  ASSERT_EQ(again->records.size(), 1u);
  // The two blanks typed before the reason are gone, and á is the single byte \xE1.
  EXPECT_EQ(again->records[0].reason, "dirige la c\xE1tedra");
  // rfind with position 0 matches at the start of the text or not at all, so this tests how the
  // message begins.
  EXPECT_EQ(again->done.rfind("Se cambió la asignación fija", 0), 0u);
}

TEST(FixedPlacementEdits, AddIsRefusedWithTheReason) {
  const Small small = SmallProfessors();
  const std::vector<FixedPlacementRecord> acostaOnFisica{Record("Acosta Natalia", "F\xEDsica I")};
  struct Case {
    FixRequest request;
    std::vector<FixedPlacementRecord> records;
    std::string expected;  // part of the message
  };
  // Every request has one thing wrong, so the message tells which check refused it. In the last
  // two, Acosta already holds Física I: Díaz has turns to spare and is stopped by the course,
  // while Acosta's second turn is stopped by her own limit of 1.
  const std::vector<Case> cases = {
      {Ask("Acosta Natalai", "Física I"), {}, "¿Quiso decir «Acosta Natalia»?"},
      {Ask("Acosta Natalia", "Fisica 1"), {}, "No hay ninguna materia llamada «Fisica 1»"},
      {Ask("Acosta Natalia", "Física I", "   "), {}, "Falta el motivo"},
      {Ask("Acosta Natalia", "Física I", "dos\nlíneas"), {}, "una sola línea"},
      {Ask("Acosta Natalia", "Física I", "ok", 0), {}, "al menos 1"},
      {Ask("Díaz Jimena", "Física I"), acostaOnFisica, "la cubre un solo profesor"},
      {Ask("Acosta Natalia", "Química"), acostaOnFisica, "tiene 1 turno a cubrir y tendría 2 turnos fijados"},
  };
  for (const auto& c : cases) {
    auto added = AddFixedPlacement(kProf, small.lists, small.table, c.records, c.request);
    // Fatal, because the next line reads the error, which a successful answer does not have.
    ASSERT_FALSE(added.ok()) << c.expected;
    EXPECT_NE(added.error().reason.find(c.expected), std::string::npos) << added.error().reason;
  }
}

TEST(FixedPlacementEdits, APlacementThatNoLongerHoldsDoesNotStopAnotherAndIsListedWithAWarning) {
  const Small small = SmallProfessors();
  const std::vector<FixedPlacementRecord> stale{Record("G\xF3mez Luis", "F\xEDsica I")};
  // Gómez's answer is the same before and after the request, so it does not count against it. His
  // placement does not hold and so takes no turn of Física I, which leaves the 1 turn for Acosta.
  auto added = AddFixedPlacement(kProf, small.lists, small.table, stale, Ask("Acosta Natalia", "Física I"));
  ASSERT_TRUE(added.ok()) << added.error().message();
  const auto lines = FixedPlacementLines(kProf, small.lists, small.table, added->records);
  ASSERT_EQ(lines.size(), 2u);
  // The placement is still listed with its own data, and the warning gives the reason in the words
  // used for an error. The order is that of the records, with the added one last.
  EXPECT_EQ(lines[0],
            "«Gómez Luis» en «Física I», 1 turno, desde el 12/03/2027: coordina la materia (aviso: no puede "
            "cumplirse: «Gómez Luis» ya no figura en Profes.txt)");
  EXPECT_EQ(lines[1], "«Acosta Natalia» en «Física I», 1 turno, desde el 25/12/2026: coordina la materia");
}

TEST(FixedPlacementEdits, RemoveTakesAMembersPlacementsByTheSameName) {
  const std::vector<FixedPlacementRecord> records{Record("D\xED"
                                                         "az Jimena",
                                                         "F\xEDsica I"),
                                                  Record("D\xED"
                                                         "az Jimena",
                                                         "Qu\xEDmica"),
                                                  Record("G\xF3mez Luis", "F\xEDsica I")};
  // With a course given, one of Díaz's two placements goes and the other stays with Gómez's, which
  // makes 2.
  auto one = RemoveFixedPlacements(records, "diaz jimena", "quimica");
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one->records.size(), 2u);
  EXPECT_EQ(one->done, "Se quitó la asignación fija de «Díaz Jimena» en «Química».");
  // An empty course takes both of Díaz's, and what is left must be Gómez's record unchanged.
  auto all = RemoveFixedPlacements(records, "Díaz Jimena", "");
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all->records, std::vector<FixedPlacementRecord>{records[2]});
  EXPECT_TRUE(RemoveFixedPlacements(records, "Gómez Luis", "").ok());  // left the list: still removable
  // She is in the staff list but has no placement, and the answer is a refusal and not an
  // unchanged list, so that a mistyped name is noticed.
  auto none = RemoveFixedPlacements(records, "Acosta Natalia", "");
  ASSERT_FALSE(none.ok());
  EXPECT_NE(none.error().reason.find("no tiene ninguna asignación fija"), std::string::npos);
}

// ---- The file.

TEST(FixedPlacementFile, ReadsWhatItWritesAndRefusesWhatItCannotReadAtItsLine) {
  // The lines given, 2 and 7, are those the blocks will have once written, so that records read
  // back can equal these. The second name holds quotes and a comma, which must come back as part
  // of the name.
  const std::vector<FixedPlacementRecord> records{Record("D\xED"
                                                         "az Jimena",
                                                         "F\xEDsica I", 2, 2),
                                                  Record("\"N\xFA\xF1"
                                                         "ez, Ana\"",
                                                         "Qu\xEDmica", 1, 7)};
  const auto bytes = FormatFixedPlacements(records);
  const std::string start =
      "Tarvelo, asignaciones fijas, 1\r\nDocente, D\xED"
      "az Jimena\r\nMateria, ";
  // The comparison stops after "Materia, ", enough to fix the heading, the CRLF ends and the order
  // of the first fields. The rest is covered by reading it back.
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  auto read = ParseFixedPlacements(bytes, "F");
  ASSERT_TRUE(read.ok()) << read.error().message();
  EXPECT_EQ(*read, records);
  EXPECT_EQ((*read)[1].line, 7);
  // With no placements the heading is still written, so the file can be told from one of another
  // kind.
  EXPECT_EQ(FormatFixedPlacements({}), "Tarvelo, asignaciones fijas, 1\r\n");

  struct Case {
    std::string bytes;
    int line;
    std::string expected;
  };
  const std::string head = "Tarvelo, asignaciones fijas, 1\r\n";
  const std::string block = "Docente, A\r\nMateria, B\r\nTurnos, 1\r\nDesde, 01/02/2027\r\nMotivo, m\r\n";
  const std::vector<Case> cases = {
      {"Docente, A\r\n", 1, "no es un archivo de asignaciones fijas"},
      {head + "Docente, A\r\nMateria, B\r\n", 4, "el archivo está cortado"},
      {head + "Docente, A\r\nMateria, B\r\nTurnos, x\r\nDesde, 01/02/2027\r\nMotivo, m\r\n", 4, "«x»"},
      {head + "Docente, A\r\nMateria, B\r\nTurnos, 0\r\nDesde, 01/02/2027\r\nMotivo, m\r\n", 4,
       "de 1 a 32767"},
      {head + "Docente, A\r\nMateria, B\r\nTurnos, 1\r\nDesde, 1/2/27\r\nMotivo, m\r\n", 5, "DD/MM/AAAA"},
      {head + "Docente, A\r\nMateria, B\r\nTurnos, 1\r\nDesde, 01/02/2027\r\nMotivo,  \r\n", 6,
       "falta el motivo"},
      {head + block + "Materia, B\r\n", 7, "se esperaba la línea «Docente, …»"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseFixedPlacements(c.bytes, "F");
    // Fatal for the same reason as above: the checks that follow need an error to read.
    ASSERT_FALSE(parsed.ok()) << c.expected;
    EXPECT_EQ(parsed.error().line, c.line) << c.expected;
    EXPECT_NE(parsed.error().reason.find(c.expected), std::string::npos) << parsed.error().reason;
  }
  EXPECT_TRUE(ParseFixedPlacements(head + block + "\r\n\r\n", "F").ok());  // blank lines at the end
}

}  // namespace
}  // namespace tarvelo
