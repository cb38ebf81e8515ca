/*
 * Draws a form's screen by walking lists of page items. Frame, page and totals line are separate
 * steps, and showOnPage redraws a single field from the same lists. The console's current colours
 * are shared state that one step leaves set for the next writes, so the order of calls matters.
 */
#include "page_painter.h"

namespace shell {
namespace {

const PageItem* itemShowing(std::span<const PageItem> items, int16_t field) {
    for (const PageItem& item : items)
        if (item.field == field) return &item;
    return nullptr;
}

}  // namespace

void paintFrame(Console& console, const FormDefinition& definition) {
    writeHeaderLine(console, 2, definition.titleColumn, definition.title);
    // front() needs at least one page. A form that starts on another page gets that page's label
    // once it is painted.
    writePageLabel(console, definition.pages.front().label);
    if (definition.frameBlanksPageArea) blankRows(console, 4, 24);  // still in 10 on 0
    console.setColors(11, 0);
}

void paintItems(FormState& form, std::span<const PageItem> items) {
    for (const PageItem& item : items) {
        form.console.setColors(item.colors);
        if (item.field != 0) {
            form.showField(item.field);
        } else {
            form.console.moveTo(item.row, item.column);
            form.console.write(item.text);
        }
    }
}

void paintFormPage(FormState& form, int16_t page) {
    const FormDefinition& definition = form.definition;
    // With 4 pages, 0 and 5 return before anything is drawn.
    if (page < 1 || page > static_cast<int16_t>(definition.pages.size())) return;
    const FormPage& shown = definition.pages[static_cast<size_t>(page - 1)];
    writePageLabel(form.console, shown.label);
    blankRows(form.console, 4, definition.pageAreaLastRow);  // still in 10 on 0
    paintItems(form, shown.items);
    // Drawn after the page's own items, so where the two overlap these win.
    paintItems(form, definition.everyPage);
    form.console.setColors(colors::Normal);
}

void paintTotalsLine(FormState& form) {
    const std::span<const PageItem> line = form.definition.totalsLine;
    if (line.empty()) return;
    // Help leaves its prompt on row 24; row 25 keeps the status line's texts.
    form.console.setColors(colors::Normal);
    // Only the first item's row is blanked; items on another row would be drawn over what stands
    // there.
    const int16_t row = itemRow(form.definition, line.front());
    if (row < kRows) blankRows(form.console, row, row);
    paintItems(form, line);
    form.console.setColors(colors::Normal);
}

void paintPageWithTotalsLine(FormState& form, int16_t page) {
    paintFormPage(form, page);
    paintTotalsLine(form);
}

void showOnPage(FormState& form, int16_t page, int16_t field) {
    const FormDefinition& definition = form.definition;
    const PageItem* item = nullptr;
    if (page >= 1 && page <= static_cast<int16_t>(definition.pages.size()))
        item = itemShowing(definition.pages[static_cast<size_t>(page - 1)].items, field);
    // The first match decides the colours: the page's own item, then everyPage, then the totals
    // line.
    if (item == nullptr) item = itemShowing(definition.everyPage, field);
    if (item == nullptr) item = itemShowing(definition.totalsLine, field);
    if (item == nullptr) return;
    form.console.setColors(item->colors);
    form.showField(field);
}

void writeHeaderLine(Console& console, int16_t row, int16_t column, std::string_view text) {
    static constexpr std::string_view kBlanks40("                                        ");
    console.setColors(colors::Title);
    // Blanking comes first so that a shorter text leaves nothing of a longer one behind.
    console.moveTo(row, 41);
    console.write(kBlanks40);
    console.moveTo(row, column);
    console.write(text);
}

}  // namespace shell
