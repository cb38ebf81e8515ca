/*
 * Compares the field texts a case was loaded with to the texts typing leaves, and words the
 * outcome for the user. Both reports find the differences through the same helper, so a dry run
 * and a save count alike. The texts are matched by position: entry i of either list belongs to
 * entry i of the definition's fields, and the field number less the form's first one gives that
 * position again when a line is written.
 */
#include "fill_report.h"

#include "fill_input.h"
#include "json_export.h"
#include "typed_fields.h"

namespace casefill {
namespace {

using shell::FieldKind;
using shell::FieldRow;

// A field's text as the dry run shows it: null for zero bytes (never typed), a figure as it
// reads, a text in quotes as it shows, without the blanks at its end.
std::string shown(const FieldRow& row, const std::string& text) {
    const std::optional<std::string> shows = shownText(text);
    if (!shows) return "null";
    const bool figure = row.kind == FieldKind::Numeric ||
                        (row.kind == FieldKind::NeverCurrent && row.place.row != 0);
    // A figure is right-aligned, so "     -12.5" is shown as -12.5. One that is all blank, or
    // holds any character outside this set, is shown in quotes like a text.
    const size_t first = shows->find_first_not_of(' ');
    if (figure && first != std::string::npos &&
        shows->find_first_not_of("0123456789-.*", first) == std::string::npos)
        return shows->substr(first);
    return shownValue(Json(caseprint::decodedText(*shows)));
}

std::string heading(const shell::FormDefinition& definition, const CaseRecord& loaded) {
    return std::string(definition.program) + " " + loaded.dosName + ": ";
}

std::string fieldsCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

std::vector<const FieldRow*> changedFields(const shell::FormDefinition& definition,
                                           const std::vector<std::string>& before,
                                           const std::vector<std::string>& after) {
    std::vector<const FieldRow*> changed;
    // Compares the raw bytes, so a field going from zero bytes to blanks counts as changed. Both
    // lists need an entry for each field of the definition.
    for (size_t i = 0; i < definition.fields.size(); ++i)
        if (before[i] != after[i]) changed.push_back(&definition.fields[i]);
    return changed;
}

}  // namespace

std::vector<std::string> dryRunReport(const shell::FormDefinition& definition,
                                      const CaseRecord& loaded,
                                      const std::vector<std::string>& after) {
    const std::vector<const FieldRow*> changed =
        changedFields(definition, loaded.fieldTexts, after);
    if (changed.empty()) return {heading(definition, loaded) + "no change"};
    std::vector<std::string> lines = {heading(definition, loaded) + fieldsCount(changed.size()) +
                                      " would change"};
    for (const FieldRow* row : changed) {
        const auto i = static_cast<size_t>(row->field - definition.firstField());
        lines.push_back("  field " + std::to_string(row->field) + " " + fieldName(*row) + ": " +
                        shown(*row, loaded.fieldTexts[i]) + " -> " + shown(*row, after[i]));
    }
    return lines;
}

std::string savedReport(const shell::FormDefinition& definition, const CaseRecord& loaded,
                        const std::vector<std::string>& after, bool saved) {
    // `saved` alone decides the wording; a form saved with equal texts reads "saved, 0 fields
    // changed".
    if (!saved) return heading(definition, loaded) + "no change, not saved";
    return heading(definition, loaded) + "saved, " +
           fieldsCount(changedFields(definition, loaded.fieldTexts, after).size()) + " changed";
}

}  // namespace casefill
