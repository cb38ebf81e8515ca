// The behaviour every form shares, as tests over a form's definition and its settings as the
// form's tests state them: each form's test includes this header once and runs the suite on its
// own form,
//   INSTANTIATE_FORM_BEHAVIOUR(Wageplan, wageplan::kDefinition, {.startField = 3, ...});
// so that what the engine and the settings do is checked for every form without each form's
// tests writing it out again.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "form_checks.h"
#include "form_engine.h"
#include "shared_behaviour.h"

namespace shell::testkit {

struct FormUnderTest {
    const FormDefinition* definition;
    FormSettings settings;
};

// A form under test shows as its program's name in the tests' messages.
inline void PrintTo(const FormUnderTest& form, std::ostream* out) {
    *out << form.definition->program;
}

class FormBehaviour : public ::testing::TestWithParam<FormUnderTest> {
public:
    static std::string name(const ::testing::TestParamInfo<FormUnderTest>& info) {
        return std::string(info.param.definition->program);
    }

protected:
    const FormDefinition& form() const { return *GetParam().definition; }
    const FormSettings& settings() const { return GetParam().settings; }
};

TEST_P(FormBehaviour, OpensOnTheTitleThePageLabelAndTheStartField) {
    expectOpening(form(), settings());
}

TEST_P(FormBehaviour, PageAndFieldKeysLandWhereThePagesAndSettingsSay) {
    expectLandings(form(), pageAndFieldLandings(form(), settings()));
}

TEST_P(FormBehaviour, DialectSaysWhichKeysEndAnEditAndWhetherTheCaretIsTyped) {
    expectEditorDialect(form(), settings());
}

TEST_P(FormBehaviour, AmountPassedWithoutADigitIsReformattedWhereTheFormSays) {
    expectNumericReformat(form(), settings());
}

TEST_P(FormBehaviour, CursorIsHiddenBeforeTheSaveWhereTheFormSays) {
    expectCursorBeforeSave(form(), settings());
}

TEST_P(FormBehaviour, HelpPromptInItsColoursAndEscGivesBackTheScreenWithTheEdit) {
    expectHelpRoundTrip(form(), settings());
}

TEST_P(FormBehaviour, ItemHelpShowsEachFieldsRecordsNumberedInFormOrder) {
    expectItemHelpNumbering(form());
}

}  // namespace shell::testkit

// The suite's tests on `definition` with the settings given after it (a FormSettings), named
// `prefix`/FormBehaviour.<test>/<program>.
#define INSTANTIATE_FORM_BEHAVIOUR(prefix, definition, ...)                                \
    namespace shell::testkit {                                                             \
    INSTANTIATE_TEST_SUITE_P(prefix, FormBehaviour,                                        \
                             ::testing::Values(FormUnderTest{&(definition), __VA_ARGS__}), \
                             FormBehaviour::name);                                         \
    }
