/*
 * Draws a page in layers, label first, then a blanked area, then items in list order, so later
 * writes win where cells overlap.
 */
#include "page_painter.h"

namespace shell {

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
    // Pages count from 1, so page 1 is pages[0]; a number out of range leaves the screen
    // untouched.
    if (page < 1 || page > static_cast<int16_t>(definition.pages.size())) return;
    const FormPage& shown = definition.pages[static_cast<size_t>(page - 1)];
    writePageLabel(form.console, shown.label);
    blankRows(form.console, 4, definition.pageAreaLastRow);  // still in 10 on 0
    paintItems(form, shown.items);
    paintItems(form, definition.everyPage);
    form.console.setColors(colors::Normal);
}

void writeHeaderLine(Console& console, int16_t row, int16_t column, std::string_view text) {
    static constexpr std::string_view kBlanks40("                                        ");
    console.setColors(colors::Title);
    // Blanking first keeps the tail of a longer earlier text from showing after a shorter one.
    console.moveTo(row, 41);
    console.write(kBlanks40);
    console.moveTo(row, column);
    console.write(text);
}

}  // namespace shell
