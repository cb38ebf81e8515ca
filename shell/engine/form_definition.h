// What a form is to the engine: its field table, its pages, its computations, its help, its
// settings and its few hooks, all constant data the engine checks before it runs them.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "computations.h"
#include "field_editors.h"
#include "field_table.h"
#include "form_page.h"
#include "help.h"

namespace shell {

struct FormState;

// Which field becomes current on entering a page by Page Up or Page Down.
enum class PageEntryField : uint8_t { First, Last };

struct FormDefinition {
    std::string_view program;    // the program's file in the package directory: "WAGEPLAN"
    std::string_view menuTitle;  // the form's line on the launcher's menu
    std::string_view title;      // at row 2 from titleColumn, in 10 on 0
    int16_t titleColumn;
    bool frameBlanksPageArea;  // the frame blanks rows 4 to 24 before the first page

    std::span<const FieldRow> fields;  // one row per field, in field-number order
    std::string_view extension;        // appended to casePath
    int recordLength;
    // The texts a new record starts with, each all of its field's width. They replace the fields'
    // texts when the data file held less than one whole record (its size decides, not its bytes:
    // a whole record of zero bytes is a record); the file gets them only when the form is saved.
    std::span<const FieldText> newRecord;

    std::span<const FormPage> pages;      // pages[0] is page 1; its label is the frame's
    std::span<const PageItem> everyPage;  // drawn on every page, after the page's own items
    // One row below the page area that belongs to the whole form, not to a page: drawn after the
    // start page and again after help, which draw over it, and left standing by page changes.
    // Row 24 is blanked first; on row 25 only the items are drawn, between the status line's texts.
    std::span<const PageItem> totalsLine;
    int16_t pageAreaLastRow;  // the page painter blanks rows 4 to this one
    PageEntryField onPageUp;
    PageEntryField onPageDown;
    int16_t startPage;
    int16_t startField;

    // Kept after every edit, in this order, and shown again where the screen shows them.
    std::span<const Computation> computations;

    bool reformatNumeric;       // a numeric field's text becomes rightAligned before editing
    bool hideCursorBeforeSave;  // the cursor goes before the record is written
    bool roundOldValue;         // oldValue is the stored amount rounded, ties to even
    EditorDialect dialect;
    const ItemHelpTable* help;  // page and item help; every editable field needs lines there

    // Hooks; a form without one leaves it null.
    // Once the record is split into the fields and a new record has its defaults.
    void (*afterLoad)(FormState& form) = nullptr;
    // After every edit, once the edited text is stored and the computations are kept (the field
    // is not yet shown again). `textBefore`: the field's stored text when its editor was entered.
    // `oldValue`: the numeric value of the text handed to the editor (re-formatted when
    // reformatNumeric, a whole number when roundOldValue); for a text field, the numeric value of
    // `textBefore`.
    void (*afterEdit)(FormState& form, int16_t field, double oldValue,
                      std::string_view textBefore) = nullptr;

    constexpr int16_t firstField() const { return fields.empty() ? 0 : fields.front().field; }
};

// The row an item stands on: its own, or its field's.
constexpr int16_t itemRow(const FormDefinition& d, const PageItem& item) {
    if (item.field == 0) return item.row;
    const FieldRow* field = findRow(d.fields, item.field);
    return field == nullptr ? 0 : field->place.row;
}

namespace detail {

constexpr const FieldRow* rowOf(const FormDefinition& d, int field) {
    return findRow(d.fields, field);
}

constexpr bool editable(const FieldRow& row) { return row.kind != FieldKind::NeverCurrent; }

constexpr std::string_view fieldTableFault(const FormDefinition& d) {
    if (d.fields.empty()) return "the form has no fields";
    int offset = 0;
    for (size_t i = 0; i < d.fields.size(); ++i) {
        const FieldRow& row = d.fields[i];
        const FieldSpec& place = row.place;
        if (row.field != d.fields.front().field + static_cast<int>(i))
            return "the field numbers do not run one by one";
        if (place.width < 1) return "a field has no width";
        if (row.offset != offset) return "a field's offset does not follow the widths before it";
        offset += place.width;
        if (place.row == 0) {
            if (place.column != 0 || editable(row))
                return "only a field that is never current may stand on no row";
        } else if (place.row < 1 || place.row > 25 || place.column < 1 ||
                   place.column + place.width - 1 > 80) {
            return "a field does not fit on its row";
        }
    }
    if (offset != d.recordLength) return "the field widths do not add up to the record length";
    return {};
}

// Items stay on rows `firstRow` to `lastRow`, or on row 25 between the status line's texts
// ("ESC=Quit" in columns 1 to 8, "F1=Help" in 74 to 80). A field drawn right after a text on its
// row starts where the text ends: the column in the field table and the label agree.
constexpr std::string_view itemsFault(const FormDefinition& d, std::span<const PageItem> items,
                                      int firstRow, int lastRow) {
    const PageItem* previous = nullptr;
    for (const PageItem& item : items) {
        int row = item.row, column = item.column, width = static_cast<int>(item.text.size());
        if (item.field != 0) {
            const FieldRow* field = rowOf(d, item.field);
            if (field == nullptr) return "a page shows a field the form does not have";
            row = field->place.row;
            column = field->place.column;
            width = field->place.width;
            if (row == 0) return "a page shows a field that stands on no row";
            if (previous != nullptr && previous->field == 0 && previous->row == row &&
                previous->column + static_cast<int>(previous->text.size()) != column)
                return "a field does not start where the text before it ends";
        }
        const bool onStatusLine = row == 25 && column >= 9 && column + width - 1 <= 73;
        if (!onStatusLine && (row < firstRow || row > lastRow))
            return "a page item lies outside the page area";
        if (column < 1 || column + width - 1 > 80) return "a page item does not fit on its row";
        previous = &item;
    }
    return {};
}

constexpr std::string_view pagesFault(const FormDefinition& d) {
    if (d.pages.empty()) return "the form has no pages";
    if (d.pageAreaLastRow < 4 || d.pageAreaLastRow > 24)
        return "the page area must end on row 4 to 24";
    for (const FormPage& page : d.pages) {
        const FieldRow* first = rowOf(d, page.firstField);
        const FieldRow* last = rowOf(d, page.lastField);
        if (first == nullptr || last == nullptr || page.firstField > page.lastField)
            return "a page's fields are not fields of the form";
        for (int field = page.firstField; field <= page.lastField; ++field)
            if (!editable(*rowOf(d, field))) return "a page's fields include one never current";
        if (std::string_view fault = itemsFault(d, page.items, 4, d.pageAreaLastRow);
            !fault.empty())
            return fault;
        for (const PageItem& item : page.items)
            if (item.field != 0 && editable(*rowOf(d, item.field)) &&
                (item.field < page.firstField || item.field > page.lastField))
                return "a page shows a field the cursor visits on another page";
        for (int field = page.firstField; field <= page.lastField; ++field) {
            int shown = 0;
            for (const PageItem& item : page.items) shown += item.field == field;
            if (shown != 1) return "a page does not show each of its fields once";
        }
    }
    if (std::string_view fault = itemsFault(d, d.everyPage, 4, d.pageAreaLastRow); !fault.empty())
        return fault;
    for (const PageItem& item : d.everyPage)
        if (item.field != 0 && editable(*rowOf(d, item.field)))
            return "every page shows a field that can be current";
    for (const FieldRow& row : d.fields) {
        if (!editable(row)) continue;
        int pages = 0;
        for (const FormPage& page : d.pages)
            pages += row.field >= page.firstField && row.field <= page.lastField;
        if (pages != 1) return "an editable field is not on exactly one page";
    }
    return {};
}

// The totals line stands on one row that no page blanks, so that page changes leave it standing.
constexpr std::string_view totalsLineFault(const FormDefinition& d) {
    if (d.totalsLine.empty()) return {};
    const int row = itemRow(d, d.totalsLine.front());
    if (row <= d.pageAreaLastRow || row > 25) return "the totals line is not below the page area";
    // On row 25 only the cells between the status line's texts.
    if (std::string_view fault = itemsFault(d, d.totalsLine, row, row < 25 ? row : 24);
        !fault.empty())
        return fault;
    for (const PageItem& item : d.totalsLine) {
        if (itemRow(d, item) != row) return "the totals line is not one row";
        if (item.field != 0 && editable(*rowOf(d, item.field)))
            return "the totals line shows a field that can be current";
    }
    return {};
}

constexpr std::string_view newRecordFault(const FormDefinition& d) {
    for (size_t i = 0; i < d.newRecord.size(); ++i) {
        const FieldText& given = d.newRecord[i];
        const FieldRow* row = rowOf(d, given.field);
        if (row == nullptr) return "a new record's default is not a field of the form";
        if (given.text.size() != static_cast<size_t>(row->place.width))
            return "a new record's default does not fill its field";
        for (size_t j = 0; j < i; ++j)
            if (d.newRecord[j].field == given.field) return "a field has two defaults";
    }
    return {};
}

constexpr std::string_view helpFault(const FormDefinition& d) {
    if (d.help == nullptr) return {};
    for (const FieldRow& row : d.fields)
        if (editable(row) && helpLinesFor(d.help->fieldEntries, row.field).empty())
            return "an editable field has no help lines";
    return {};
}

}  // namespace detail

// Why the engine cannot run `d`, or empty when it can: numbers run one by one, offsets follow the
// widths, the widths add up to the record length, fields fit their rows (row 0 only for fields
// never current), every editable field is on one page and has help, pages show their fields, the
// totals line stands below the page area, a new record's defaults fill their fields, the
// computations are sound (computationsFault), and the start field is on the start page. A form
// static_asserts isRunnable on its definition; the engine checks it again before it runs.
constexpr std::string_view definitionFault(const FormDefinition& d) {
    if (std::string_view fault = detail::fieldTableFault(d); !fault.empty()) return fault;
    if (std::string_view fault = detail::pagesFault(d); !fault.empty()) return fault;
    if (std::string_view fault = detail::totalsLineFault(d); !fault.empty()) return fault;
    if (std::string_view fault = detail::newRecordFault(d); !fault.empty()) return fault;
    if (std::string_view fault = computationsFault(d.fields, d.computations); !fault.empty())
        return fault;
    if (std::string_view fault = detail::helpFault(d); !fault.empty()) return fault;
    if (d.startPage < 1 || d.startPage > static_cast<int>(d.pages.size()))
        return "the start page is not a page of the form";
    const FormPage& start = d.pages[static_cast<size_t>(d.startPage - 1)];
    if (d.startField < start.firstField || d.startField > start.lastField)
        return "the start field is not on the start page";
    return {};
}

constexpr bool isRunnable(const FormDefinition& d) { return definitionFault(d).empty(); }

// Throws std::logic_error naming the fault when the engine cannot run `d`.
inline void requireRunnable(const FormDefinition& d) {
    if (const std::string_view fault = definitionFault(d); !fault.empty())
        throw std::logic_error("form " + std::string(d.title) +
                               " cannot run: " + std::string(fault));
}

}  // namespace shell
