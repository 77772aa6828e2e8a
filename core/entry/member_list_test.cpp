/*
 * Checks the member list's texts, filter and form entries against a small staff list with accented
 * names. ProfessorLists and TableWith build the input afresh in each test that needs it, so no
 * state passes between tests. Inputs for the lists are Windows-1252 escapes while the expected
 * texts are UTF-8, which makes the conversion part of what is tested.
 */
#include "entry/member_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/entry_session.h"

namespace tarvelo {
namespace {

using ::testing::ElementsAre;

// Professors with accents, a comma and two spaces in their names (Windows-1252, as the lists
// hold them); three regular courses and two optional ones.
InputLists ProfessorLists() {
  InputLists lists;
  // The second name is split in two literals because a hex escape takes every hex digit that
  // follows: "\xF1ez" would read the e as part of the number.
  lists.staff = {"Gonz\xE1lez Agust\xEDn",
                 "N\xFA\xF1"
                 "ez, Ana",
                 "P\xE9rez  Juan Ignacio", "Paz Ana"};
  // Entry 0 stands for no course, 1 to 3 are the regular courses and 4 and 5 the optional ones, so
  // optional position 2 is "Ética", at index 3 + 2.
  lists.courses = {"NINGUNA", "\xC1lgebra", "F\xEDsica", "Qu\xEDmica", "L\xF3gica", "\xC9tica"};
  lists.regularCourseCount = 3;
  return lists;
}

// The width is fixed at 6: turns, four options, optional course. A longer inner list would write
// past the row. Cells not given stay empty, which is not the same as 0.
PreferenceTable TableWith(std::vector<std::vector<PreferenceCell>> rows) {
  PreferenceTable table(static_cast<int>(rows.size()), 6);
  for (int r = 0; r < table.rows(); ++r) {
    const auto& cells = rows[static_cast<std::size_t>(r)];  // empty: a row never recorded
    for (std::size_t f = 0; f < cells.size(); ++f) table.cell(r, static_cast<int>(f)) = cells[f];
  }
  return table;
}

// A category whose profile has the optional course, so the sixth column is read.
const CategoryProfile& Prof() { return ProfileOf(CategoryKey::Prof); }

// A fixed member says where and why, with or without a row of their own; a placement of a
// member no longer listed names nobody.
TEST(SummarizeMembers, MarksFixedMembersWithTheCourseAndTheReason) {
  const auto lists = ProfessorLists();
  // Only the first member has a row, so the last one's placements are checked on somebody without
  // data.
  const auto table = TableWith({{2, 1, 0, 3, 0, 2}, {}, {}, {}});
  // "Lógica" is an optional course here: a placement prints the course name it carries, without
  // looking it up among the options. The unlisted name must be passed over without shifting the
  // others.
  const std::vector<FixedPlacementRecord> fixed = {
      {"Gonz\xE1lez Agust\xEDn", "F\xEDsica", 1, "12/03/2027", "coordina la materia", 0},
      {"Paz Ana", "\xC1lgebra", 1, "12/03/2027", "licencia de Ana", 0},
      {"Paz Ana", "L\xF3gica", 1, "12/03/2027", "la dicta desde 2020", 0},
      {"Nadie Listado", "F\xEDsica", 1, "12/03/2027", "se fue", 0},
  };
  const auto members = SummarizeMembers(Prof(), lists, table, fixed);
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0].fixed, "fijado en «Física»: coordina la materia");
  // The leading line break shows that the placement comes after the field lines instead of
  // replacing them.
  EXPECT_THAT(members[0].details, ::testing::EndsWith("\nFijado en «Física»: coordina la materia"));
  EXPECT_EQ(members[1].fixed, "");
  EXPECT_EQ(members[3].fixed,
            "fijado en «Álgebra»: licencia de Ana; fijado en «Lógica»: la dicta desde 2020");
  EXPECT_FALSE(members[3].hasData) << "a placement is no row";
  EXPECT_EQ(members[3].recorded, "sin datos");
}

TEST(FormDiffers, ComparesEveryEntryWithTheMembersRow) {
  const RecordingEntries recorded{.staff = 1, .turnsText = "2", .options = {1, 3, 0, 0}, .optionalCourse = 2};
  EXPECT_FALSE(FormDiffers(recorded, recorded));
  auto form = recorded;
  form.turnsText = "02";
  EXPECT_TRUE(FormDiffers(form, recorded)) << "the turns as typed";
  // Starting again from `recorded` leaves one entry different at a time, so a comparison missing
  // from FormDiffers cannot hide behind another difference.
  form = recorded;
  form.options[3] = 2;
  EXPECT_TRUE(FormDiffers(form, recorded));
  form = recorded;
  form.optionalCourse = 0;
  EXPECT_TRUE(FormDiffers(form, recorded));
  EXPECT_EQ(FormDiffersText("Ana"),
            "El formulario tiene cambios para «Ana» que no se cargaron: «CARGAR DATOS» los registra.");
}

TEST(SummarizeMembers, SaysWhatEachRowHoldsOrSinDatos) {
  const auto lists = ProfessorLists();
  const auto table = TableWith({
      {2, 1, 0, 3, 0, 2},  // options with a gap, an optional course
      {},                  // never recorded
      {0, 0, 0, 0, 0, 0},  // a row of zeros, as after a RESET
      {1, 9, 0, 0, 0, 7},  // a hand-edited store
  });
  // Without the fourth argument there are no placements, and SummarizeMembers returns before its
  // pass by name.
  const auto members = SummarizeMembers(Prof(), lists, table);
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0].name, "González Agustín");
  EXPECT_TRUE(members[0].hasData);
  EXPECT_EQ(members[0].recorded, "2 turnos: Álgebra, Química; optativa: Ética");
  EXPECT_EQ(members[0].details,
            "Cant. de turnos a cubrir: 2\nPrimera opción: Álgebra\nSegunda opción: NINGUNA\n"
            "Tercera opción: Química\nCuarta opción: NINGUNA\nOptativa no regular: Ética");
  // An empty row and a row of zeros must look the same in the list, although their cells differ.
  for (const int empty : {1, 2}) {
    EXPECT_FALSE(members[static_cast<std::size_t>(empty)].hasData) << empty;
    EXPECT_EQ(members[static_cast<std::size_t>(empty)].recorded, "sin datos") << empty;
    EXPECT_EQ(members[static_cast<std::size_t>(empty)].details, "") << empty;
  }
  EXPECT_EQ(members[1].name, "Núñez, Ana");
  // Option 9 is past the 3 regular courses and optional 7 past the 2 optional ones. Both are
  // printed with their number, so the clerk sees what the store holds.
  EXPECT_EQ(
      members[3].recorded,
      "1 turno: materia n.º 9 (no figura en la lista); optativa: optativa n.º 7 (no figura en la lista)");
}

TEST(SummarizeMembers, AssistantsHaveNoOptionalCourse) {
  InputLists lists;
  lists.staff = {"Dora"};
  lists.courses = {"NINGUNA", "Laboratorio", "Taller"};
  lists.regularCourseCount = 2;
  // Five columns, with none for the optional course: SummarizeMembers must go by the profile and
  // leave that field unread.
  PreferenceTable table(1, 5);
  table.cell(0, 0) = 3;
  const auto members = SummarizeMembers(ProfileOf(CategoryKey::JtpAy1), lists, table);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].recorded, "3 turnos: ninguna opción");
  // Options never filled in read as "NINGUNA", just as a stored 0 does, and no optional line
  // follows the fourth.
  EXPECT_EQ(members[0].details,
            "Cant. de turnos a cubrir: 3\nPrimera opción: NINGUNA\nSegunda opción: NINGUNA\n"
            "Tercera opción: NINGUNA\nCuarta opción: NINGUNA");
}

TEST(MembersWithDataText, CountsOfTheWholeCategory) {
  EXPECT_EQ(MembersWithDataText(18, 25), "18 de 25 docentes con datos");
  // Zero with data still takes the plural, from the 3 members in all.
  EXPECT_EQ(MembersWithDataText(0, 3), "0 de 3 docentes con datos");
  EXPECT_EQ(MembersWithDataText(1, 1), "1 de 1 docente con datos");
}

TEST(MembersMatching, FoldsCaseAccentsAndBlanksAsEveryNameComparison) {
  const auto lists = ProfessorLists();
  const struct {
    const char* typed;
    std::vector<int> found;
  } cases[] = {
      {"", {0, 1, 2, 3}},
      {"   ", {0, 1, 2, 3}},
      {",", {0, 1, 2, 3}},
      {"gonzalez", {0}},
      {"GONZÁLEZ agustin", {0}},
      {"ana", {1, 3}},
      {"nunez", {1}},
      {"juan perez", {2}},  // every word, in any order
      {"perez  juan ignacio", {2}},
      {"nuñez, ANA", {1}},  // the name itself, comma included
      {"an", {1, 2, 3}},    // a part of a word: "Ana", "Juan"
      {"xyz", {}},
  };
  // The typed text is UTF-8 and the staff names are Windows-1252, so each match also crosses
  // encodings. The message names the case that failed, since all share this line.
  for (const auto& c : cases) EXPECT_EQ(MembersMatching(lists, c.typed), c.found) << c.typed;
}

TEST(FilterText, SaysHowManyMatchOnlyWhileFiltering) {
  EXPECT_EQ(FilterText("", 4, 4), "");
  // Text is typed, yet all 4 members match, so there is nothing to say.
  EXPECT_EQ(FilterText("a", 4, 4), "");
  EXPECT_EQ(FilterText("ana", 2, 4), "2 de 4 docentes coinciden con «ana»");
  EXPECT_EQ(FilterText("paz", 1, 4), "1 de 4 docentes coincide con «paz»");
  EXPECT_EQ(FilterText("xyz", 0, 4), "Ningún docente coincide con «xyz»");
}

TEST(MemberEntries, GivesTheRowAsTheFormShowsIt) {
  const auto lists = ProfessorLists();
  // The rows are, in order: an ordinary one, an empty one, one with negative turns, and one with
  // numbers outside the lists on both sides (9 and -1 as options, 7 as optional).
  const auto table = TableWith({{2, 1, 0, 3, 0, 2}, {}, {-4, 3, 2, 1, 0, 0}, {1, 9, -1, 0, 0, 7}});
  const auto recorded = MemberEntries(Prof(), lists, table, 0);
  EXPECT_EQ(recorded.staff, 0);
  EXPECT_EQ(recorded.turnsText, "2");
  EXPECT_THAT(recorded.options, ElementsAre(1, 0, 3, 0));
  EXPECT_EQ(recorded.optionalCourse, 2);

  // No turns must give an empty box and not "0", which would look like an answer.
  const auto empty = MemberEntries(Prof(), lists, table, 1);
  EXPECT_EQ(empty.staff, 1);
  EXPECT_EQ(empty.turnsText, "");
  EXPECT_THAT(empty.options, ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(empty.optionalCourse, 0);

  // A negative number of turns is shown as it is, for the recording's check to refuse.
  EXPECT_EQ(MemberEntries(Prof(), lists, table, 2).turnsText, "-4");
  const auto edited = MemberEntries(Prof(), lists, table, 3);
  EXPECT_THAT(edited.options, ElementsAre(0, 0, 0, 0)) << "no course of the lists: NINGUNA";
  EXPECT_EQ(edited.optionalCourse, 0);
}

}  // namespace
}  // namespace tarvelo
