#include "page_painter.h"

namespace shell {

void FormState::showField(int16_t field) {
    const FieldSpec& place = fieldSpec(field);
    if (place.row == 0) return;  // a header field that no page shows
    console.moveTo(place.row, place.column);
    console.write(text(field));
}

void paintItems(FormState& form, std::span<const PageItem> items) {
    for (const PageItem& item : items) {
        form.console.setColors(item.foreground, item.background);
        if (item.field != 0) {
            form.showField(item.field);
        } else {
            form.console.moveTo(item.row, item.column);
            form.console.write(item.text);
        }
    }
}

void writeHeaderLine(Console& console, int16_t row, int16_t column, std::string_view text) {
    static constexpr std::string_view kBlanks40("                                        ");
    console.setColors(colors::Title);
    console.moveTo(row, 41);
    console.write(kBlanks40);
    console.moveTo(row, column);
    console.write(text);
}

}  // namespace shell
