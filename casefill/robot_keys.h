// The keys a user would type to fill fields into a form: from the start field, Page Down to each
// field's page and Enter or Up to the field by the engine's page-entry and wrap rules, the field's
// text or digits, then Esc.
#pragma once

#include <span>
#include <vector>

#include "form_definition.h"
#include "key_input.h"
#include "typed_fields.h"

namespace casefill {

// For a form that has just opened: `fields` in field order, each one's edit ended by the first key
// on the way to the next (Enter where that is the field after it), the last one's by Esc, which
// saves. A text is cleared first (Home, then Delete once per cell) and typed from its first cell;
// an amount gets its digits, the first of which replaces the figure. The way to a field takes the
// fewer of Enter or Up within its page, so that the edit of as few fields as may be is ended on
// the way (an amount never typed into becomes 0 there, as when a user passes it).
std::vector<shell::KeyInput> robotKeys(const shell::FormDefinition& definition,
                                       std::span<const TypedField> fields);

}  // namespace casefill
