// The behaviour all forms share, each check worked out from one form's pages, fields and help and
// from its settings as its tests state them, rather than written out for each form:
// form_behaviour_tests.h runs every one on every form.
#pragma once

#include "form_checks.h"
#include "form_engine.h"

namespace shell::testkit {

// The opening: the title on row 2 beside what was there, the start page's label, and the start
// field current, as stored, with the cursor where its editor starts.
void expectOpening(const FormDefinition& definition, const FormSettings& settings);

// The dialect's keys in a text field and in an amount: which of them end an edit (the next
// character then starts the field again) and whether the caret is typed.
void expectEditorDialect(const FormDefinition& definition, const FormSettings& settings);

// An amount passed without a digit: re-formatted, or kept as stored.
void expectNumericReformat(const FormDefinition& definition, const FormSettings& settings);

// The cursor stands through the edit and is hidden before the save where the form says.
void expectCursorBeforeSave(const FormDefinition& definition, const FormSettings& settings);

// F1's prompt on row 24, in light cyan or in the normal colours as the form's help says; Esc from
// the menu gives back, on every page, the screen an edit ended by Tab leaves: the edit kept, the
// page and the totals line drawn again, the field current.
void expectHelpRoundTrip(const FormDefinition& definition, const FormSettings& settings);

// Each editable field's item help shows the title, the heading, its page's and its own records
// on their rows, and nothing else; and reading the heading, then the pages and then the fields in
// order, the help file's records are met one by one from 1, none skipped.
void expectItemHelpNumbering(const FormDefinition& definition);

}  // namespace shell::testkit
