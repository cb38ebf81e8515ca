// A mark typed into a box takes it from the other one, a blank typed over the mark moves it to
// the other one. Typing what the box already held is no change, so an inconsistent pair from the
// file stays as it was.
#include "method_boxes.h"

#include "fields.h"

namespace firmledg {

void keepOneMethodBoxMarked(shell::FormState& form, int16_t field, double,
                            std::string_view textBefore) {
    if (field != kCashBasisBox && field != kAccrualBox) return;
    if (form.text(field) == textBefore) return;
    const int16_t other = field == kCashBasisBox ? kAccrualBox : kCashBasisBox;
    const bool marked = form.text(field) != " ";
    // Boxes are one cell wide.
    form.text(other).assign(1, marked ? ' ' : 'X');
    form.text(field).assign(1, marked ? 'X' : ' ');
    form.console.setColors(shell::colors::Normal);
    form.showField(other);
    form.showField(field);
}

}  // namespace firmledg
