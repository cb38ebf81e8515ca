/*
 * Turns field texts into numbers for arithmetic, stores results back as text, and writes texts at
 * their table positions.
 */
#include "form_state.h"

#include "number_text.h"

namespace shell {

double FormState::value(int16_t field) const { return numberValue(text(field)); }

double FormState::sum(std::span<const int16_t> fields) const {
    double total = 0;
    for (int16_t field : fields) total += value(field);
    return total;
}

void FormState::storeComputed(int16_t field, double amount) {
    // Changes only the stored text; the screen keeps the old figure until showField draws it.
    text(field) = computedAmountText(amount, fieldSpec(field).width);
}

void FormState::showField(int16_t field) {
    const FieldSpec& place = fieldSpec(field);
    if (place.row == 0) return;  // a header field that no page shows
    console.moveTo(place.row, place.column);
    console.write(text(field));
}

}  // namespace shell
