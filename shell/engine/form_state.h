// The running form as its hooks see it: the field texts, and the few things every form does with
// them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console.h"
#include "form_definition.h"

namespace shell {

// Whether `field` is one of `fields` (an amount that feeds a total, say).
constexpr bool isOneOf(std::span<const int16_t> fields, int16_t field) {
    for (int16_t each : fields)
        if (each == field) return true;
    return false;
}

struct FormState {
    Console& console;
    const FormDefinition& definition;
    std::vector<std::string> fieldTexts;  // indexed by field number - definition.firstField()

    std::string& text(int16_t field) { return fieldTexts[index(field)]; }
    const std::string& text(int16_t field) const { return fieldTexts[index(field)]; }
    const FieldRow& row(int16_t field) const { return definition.fields[index(field)]; }
    const FieldSpec& fieldSpec(int16_t field) const { return row(field).place; }
    FieldKind kind(int16_t field) const { return row(field).kind; }

    // The numeric value of a field's text (0 where it holds no number).
    double value(int16_t field) const;
    // The sum of the fields' values, added in the order given.
    double sum(std::span<const int16_t> fields) const;
    // Stores a computed amount as computedAmountText to the field's width: the figure
    // right-aligned, or asterisks when it does not fit.
    void storeComputed(int16_t field, double amount);

    // Writes a field's text at its place in the colours in force; a field at row 0 is never
    // shown and writes nothing.
    void showField(int16_t field);

private:
    size_t index(int16_t field) const {
        return static_cast<size_t>(field - definition.firstField());
    }
};

}  // namespace shell
