// The machinery that runs every form: frame, load, the edit loop, help and save.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "field_editors.h"
#include "help.h"

namespace shell {

struct FieldSpec {
    int16_t row;
    int16_t column;
    int16_t width;
};

enum class FieldKind : uint8_t {
    Text,     // TextFieldEditor, charSet 0
    Numeric,  // NumericFieldEditor
    Fixed,    // never current: totals, computed amounts, header fields
};

struct PageRange {
    int16_t firstField;
    int16_t lastField;
};

// Which field becomes current on entering a page by Page Up or Page Down.
enum class PageEntryField : uint8_t { First, Last };

struct FormState;

struct FormDefinition {
    std::string_view title;  // at row 2 from titleColumn, in 10 on 0
    int16_t titleColumn;
    std::string_view firstPageLabel;  // at row 3, column 68
    bool frameBlanksPageArea;         // the frame blanks rows 4 to 24

    int16_t firstFieldNumber;
    std::span<const FieldSpec> fields;  // fields[0] is field firstFieldNumber
    std::span<const FieldKind> kinds;   // parallel to fields

    std::string_view extension;  // appended to casePath
    int recordLength;

    std::span<const PageRange> pages;  // pages[0] is page 1
    PageEntryField onPageUp;
    PageEntryField onPageDown;
    int16_t startPage;
    int16_t startField;

    bool reformatNumeric;        // a numeric field's text becomes amountText before editing
    bool hideCursorBeforeSave;
    bool roundOldValue;          // oldValue is the stored amount rounded, ties to even
    EditorDialect dialect;
    const ItemHelpTable* help;

    // Hooks; a form without one leaves it null.
    void (*paintPage)(FormState& form, int16_t page) = nullptr;
    void (*afterLoad)(FormState& form) = nullptr;
    // After the start page has been painted, before the start field is highlighted.
    void (*afterOpen)(FormState& form) = nullptr;
    // After every edit, once the edited text is stored (the field is not yet shown again).
    // `textBefore`: the field's stored text when its editor was entered. `oldValue`: the numeric
    // value of the text handed to the editor (re-formatted when reformatNumeric, a whole number
    // when roundOldValue); for a text field, the numeric value of `textBefore`.
    void (*afterEdit)(FormState& form, int16_t field, double oldValue,
                      std::string_view textBefore) = nullptr;
    void (*afterHelp)(FormState& form) = nullptr;
};

// What a hook sees of the running form.
struct FormState {
    Console& console;
    const FormDefinition& definition;
    std::vector<std::string> fieldTexts;  // indexed by field number - firstFieldNumber
    long long fileSize = 0;               // bytes in the data file when it was loaded

    std::string& text(int16_t field) { return fieldTexts[field - definition.firstFieldNumber]; }
    const FieldSpec& fieldSpec(int16_t field) const {
        return definition.fields[field - definition.firstFieldNumber];
    }
    // Writes a field's text at its place in the colours in force; a field at row 0 is never
    // shown and writes nothing.
    void showField(int16_t field);
};

// What the engine needs of a definition to run it: kinds parallel to fields, every page's range
// inside the field numbers and free of Fixed fields, the start field on the start page. The engine
// checks it at start-up; a form can static_assert it on its constexpr definition.
constexpr bool isRunnable(const FormDefinition& d) {
    const int last = d.firstFieldNumber + static_cast<int>(d.fields.size()) - 1;
    if (d.fields.empty() || d.kinds.size() != d.fields.size() || d.pages.empty()) return false;
    if (d.recordLength < 1) return false;
    for (const FieldSpec& place : d.fields)
        if (place.width < 1) return false;
    for (const PageRange& page : d.pages) {
        if (page.firstField < d.firstFieldNumber || page.lastField > last) return false;
        if (page.firstField > page.lastField) return false;
        for (int field = page.firstField; field <= page.lastField; ++field)
            if (d.kinds[field - d.firstFieldNumber] == FieldKind::Fixed) return false;
    }
    if (d.startPage < 1 || d.startPage > static_cast<int>(d.pages.size())) return false;
    const PageRange& start = d.pages[d.startPage - 1];
    return d.startField >= start.firstField && d.startField <= start.lastField;
}

// The sum of the field widths: a form's record length, for a static_assert.
constexpr int fieldWidthSum(std::span<const FieldSpec> fields) {
    int sum = 0;
    for (const FieldSpec& place : fields) sum += place.width;
    return sum;
}

// Splits a record into field texts by the widths, and joins them back (left-justified in
// recordLength, blank-filled or cut).
std::vector<std::string> splitRecord(const FormDefinition& definition, std::string_view record);
std::string joinRecord(const FormDefinition& definition, const std::vector<std::string>& texts);

// The form's FormController: runs the form on `casePath` + extension until Esc, then saves.
void FormEngine(Console& console, const FormDefinition& definition, const std::string& casePath);

}  // namespace shell
