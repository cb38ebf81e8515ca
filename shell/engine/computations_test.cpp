/*
 * Checks runComputations on its own, without running the engine's key loop. A small form is built
 * at compile time from a field table and four computations that differ in policy and trigger. Each
 * case then fills a blank record with texts as they stand just after an edit, makes one call, and
 * compares both the list of outputs returned and the text left in the fields.
 */
#include "computations.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine_test_form.h"
#include "form_engine.h"
#include "memory_backend.h"

namespace shell {
namespace {

// Three amounts and a text, and four outputs, one for each way an output is kept.
constexpr int16_t kA = 1, kB = 2, kC = 3, kNote = 4;
// These must be NeverCurrent rows in the table below, since computationsFault refuses an output
// that can be current.
constexpr int16_t kNet = 5, kMoved = 6, kRewritten = 7, kTogether = 8;
// clang-format off
constexpr FieldRow kFields[] = {
    {kA,         "a",         0, { 5, 1, 10},  0, FieldKind::Numeric},
    {kB,         "b",         0, { 6, 1, 10}, 10, FieldKind::Numeric},
    {kC,         "c",         0, { 7, 1, 10}, 20, FieldKind::Numeric},
    {kNote,      "note",      0, { 8, 1, 10}, 30, FieldKind::Text},
    {kNet,       "net",       0, { 9, 1, 10}, 40, FieldKind::NeverCurrent},
    {kMoved,     "moved",     0, {10, 1, 10}, 50, FieldKind::NeverCurrent},
    {kRewritten, "rewritten", 0, {11, 1, 10}, 60, FieldKind::NeverCurrent},
    {kTogether,  "together",  0, {12, 1, 10}, 70, FieldKind::NeverCurrent},
};
// The computations hold only spans of these lists, so the lists have to be named constants that
// outlive the table.
constexpr int16_t kAB[] = {kA, kB};
constexpr int16_t kJustC[] = {kC};
constexpr int16_t kJustA[] = {kA};
constexpr int16_t kJustB[] = {kB};
// The order here is the order in which runComputations returns the outputs, so the expected lists
// in the cases follow it.
constexpr Computation kComputations[] = {
    // a + b - c, summed afresh when one of them changes
    {kNet,       kAB,    kJustC},
    // a + b - c, moved by the change of one of them
    {kMoved,     kAB,    kJustC, ComputationPolicy::MovedByTheChange},
    // a, moved at every edit of a, even one that changes nothing
    {kRewritten, kJustA, {},     ComputationPolicy::MovedByTheChange,
                                 ComputedWhen::ItsInputIsEdited},
    // b, summed afresh when any of a, b and c changes
    {kTogether,  kJustB, {},     ComputationPolicy::RecomputedFromInputs,
                                 ComputedWhen::AnyInputChanges},
};
// clang-format on
// The engine test form's settings with these fields and computations: only they matter here.
constexpr FormDefinition withTheseFields() {
    // Starts from a copy so that every setting the computations do not use stays valid. The record
    // length has to match the field table: eight fields of 10 bytes, the last starting at 70, make
    // 80.
    FormDefinition definition = engine_test::kTestForm;
    definition.fields = kFields;
    definition.recordLength = 80;
    definition.computations = kComputations;
    return definition;
}
constexpr FormDefinition kForm = withTheseFields();

// Checked while compiling, so a table the engine could not run stops the build before any case is
// tried.
static_assert(computationsFault(kFields, kComputations).empty());
// Three amounts, a and b added and c taken: each is fed, and 2 + 1 inputs equal the 3 amounts.
static_assert(netsEveryAmountOnce(kFields, kComputations, kNet));
static_assert(!netsEveryAmountOnce(kFields, kComputations, kRewritten));  // b and c are not in it
static_assert(!netsEveryAmountOnce(kFields, kComputations, kNote));       // no such output

using Texts = std::vector<std::pair<int16_t, std::string>>;

// In the first case net becomes 25 + 5 - 3 = 27 whatever was stored, while moved goes from 100 to
// 100 - 10 + 25 = 115 and so keeps its disagreement with the inputs. In the overflow case net is
// -1000000000, which needs 11 characters in a field of 10.
TEST(Computations, EachOutputIsKeptByItsPolicyWhenTheEditConcernsIt) {
    // What a field of a blank record holds until something is stored in it. It differs from a
    // stored zero, nine blanks and a 0, so a case can tell an output left alone from one computed
    // as 0.
    const std::string kZeros(10, '\0');
    // clang-format off
    const struct {
        const char* name;
        Texts stored;      // the edited field's text already the new one
        int16_t field;
        // Passed separately because the field's text already holds the new value, and a moved
        // figure needs both.
        double oldValue;
        // Compared in order, and empty when the edit feeds no output.
        std::vector<int16_t> computed;
        // All four are listed in every case, so an output that should have been left alone is
        // checked too.
        Texts outputs;     // net, moved, rewritten, together
    } cases[] = {
        {"a added, from 10 to 25: every output follows, the stale ones put right or kept apart",
         {{kA, "        25"}, {kB, "         5"}, {kC, "         3"}, {kNet, "       999"},
          {kMoved, "       100"}, {kRewritten, "        10"}, {kTogether, "         7"}},
         kA, 10, {kNet, kMoved, kRewritten, kTogether},
         {{kNet, "        27"}, {kMoved, "       115"}, {kRewritten, "        25"},
          {kTogether, "         5"}}},
        {"c taken, from 3 to 7: the moved figure falls by 4, the one c does not feed stays",
         {{kA, "        25"}, {kB, "         5"}, {kC, "         7"}, {kMoved, "       115"},
          {kRewritten, "        33"}},
         kC, 3, {kNet, kMoved, kTogether},
         {{kNet, "        23"}, {kMoved, "       111"}, {kRewritten, "        33"},
          {kTogether, "         5"}}},
        {"a edited to the value it had: only the figure kept at every edit is written, 0 for none",
         {{kA, "        25"}, {kNet, "       999"}, {kMoved, "       100"}},
         kA, 25, {kRewritten},
         {{kNet, "       999"}, {kMoved, "       100"}, {kRewritten, "         0"},
          {kTogether, kZeros}}},
        {"a text field feeds nothing, whatever its value",
         {{kNote, "12        "}, {kNet, "       999"}},
         kNote, 0, {},
         {{kNet, "       999"}, {kMoved, kZeros}, {kRewritten, kZeros}, {kTogether, kZeros}}},
        {"an overflow mark has lost the figure to move: it is summed afresh",
         {{kA, "        25"}, {kB, "         5"}, {kC, "         3"}, {kMoved, "**********"},
          {kRewritten, "**********"}},
         kA, 10, {kNet, kMoved, kRewritten, kTogether},
         {{kNet, "        27"}, {kMoved, "        27"}, {kRewritten, "        25"},
          {kTogether, "         5"}}},
        {"a figure that does not fit is the overflow mark, a minus sign counted",
         {{kC, "1000000000"}},
         kC, 0, {kNet, kMoved, kTogether},
         {{kNet, "**********"}, {kMoved, "**********"}, {kRewritten, kZeros},
          {kTogether, "         0"}}},
        {"ten digits fit without their blank",
         {{kA, "9999999999"}, {kMoved, "         1"}},
         kA, 1, {kNet, kMoved, kRewritten, kTogether},
         {{kNet, "9999999999"}, {kMoved, "9999999999"}, {kRewritten, "9999999998"},
          {kTogether, "         0"}}},
        {"a moved figure is rounded down to a whole number, a summed one keeps its fraction",
         {{kA, "       2.5"}},
         kA, 0, {kNet, kMoved, kRewritten, kTogether},
         {{kNet, "       2.5"}, {kMoved, "         2"}, {kRewritten, "         2"},
          {kTogether, "         0"}}},
        {"below zero too: down, not towards zero",
         {{kC, "       2.5"}},
         kC, 0, {kNet, kMoved, kTogether},
         {{kNet, "      -2.5"}, {kMoved, "        -3"}, {kRewritten, kZeros},
          {kTogether, "         0"}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so no text or screen content carries over. The backend comes
        // first because the console keeps a reference to it.
        MemoryBackend backend;
        Console console(backend);
        FormState form{console, kForm, splitRecord(kForm, "")};
        // Written straight into the form, which lets a case start from stale figures or overflow
        // marks that its inputs would not give. Fields not named keep their zero bytes, which
        // count as 0 in the sums.
        for (const auto& [field, text] : c.stored) form.text(field) = text;
        EXPECT_EQ(runComputations(form, c.field, c.oldValue), c.computed);
        for (const auto& [field, text] : c.outputs)
            EXPECT_EQ(form.text(field), text) << "field " << field;
        // The console writes every operation into its own grid at once, so any drawing would show
        // here even without a flush.
        EXPECT_EQ(console.screen().cells, Screen().cells);  // showing them is the engine's
    }
}

}  // namespace
}  // namespace shell
