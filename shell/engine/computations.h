// A form's computed amounts as data: each output field is the sum of the fields it adds less the
// sum of those it takes, and the engine keeps it after every edit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "field_table.h"

namespace shell {

struct FormState;

// What an output becomes when an edit concerns it.
enum class ComputationPolicy : uint8_t {
    // Summed afresh from its inputs, so a stored figure that disagrees with them, or an overflow
    // mark, lasts only until the next time it is computed.
    RecomputedFromInputs,
    // Its stored figure moved by the edited input's change (up for an input it adds, down for one
    // it takes) and rounded down to a whole number, so a stored figure that disagrees with its
    // inputs keeps the disagreement; only an overflow mark, which has lost the figure to move, is
    // summed afresh.
    MovedByTheChange,
};

// Which edits compute an output.
enum class ComputedWhen : uint8_t {
    ItsInputChanges,   // an edit that changed the value of one of its own inputs
    ItsInputIsEdited,  // any edit of one of its own inputs: an empty figure becomes 0 on the way
    AnyInputChanges,   // an edit that changed the value of an input of any of the form's outputs
};

struct Computation {
    int16_t output;
    std::span<const int16_t> added;  // summed in this order
    std::span<const int16_t> taken;
    ComputationPolicy policy = ComputationPolicy::RecomputedFromInputs;
    ComputedWhen when = ComputedWhen::ItsInputChanges;
};

constexpr bool feeds(const Computation& computation, int16_t field) {
    for (int16_t each : computation.added)
        if (each == field) return true;
    for (int16_t each : computation.taken)
        if (each == field) return true;
    return false;
}

// Why the engine cannot run `computations` on `fields`, or empty: each output is a field never
// current, computed once; each input is an amount the user types (so no output feeds another),
// counted once; an output moved by the change is computed only by its own inputs.
constexpr std::string_view computationsFault(std::span<const FieldRow> fields,
                                             std::span<const Computation> computations) {
    for (size_t i = 0; i < computations.size(); ++i) {
        const Computation& computation = computations[i];
        const FieldRow* output = findRow(fields, computation.output);
        if (output == nullptr) return "a computed field is not a field of the form";
        if (output->kind != FieldKind::NeverCurrent) return "a computed field can be current";
        for (size_t j = 0; j < i; ++j)
            if (computations[j].output == computation.output) return "a field is computed twice";
        for (const std::span<const int16_t> inputs : {computation.added, computation.taken}) {
            for (int16_t input : inputs) {
                const FieldRow* row = findRow(fields, input);
                if (row == nullptr || row->kind != FieldKind::Numeric)
                    return "a computation's input is not an amount of the form";
            }
        }
        int listed = 0;
        for (const FieldRow& row : fields) {
            int times = 0;
            for (const std::span<const int16_t> inputs : {computation.added, computation.taken})
                for (int16_t input : inputs) times += input == row.field;
            if (times > 1) return "a computation counts an input twice";
            listed += times;
        }
        if (listed == 0) return "a computation has no inputs";
        if (computation.policy == ComputationPolicy::MovedByTheChange &&
            computation.when == ComputedWhen::AnyInputChanges)
            return "a figure moved by the change can move only by its own inputs";
    }
    return {};
}

// True when `output`'s computation adds or takes every amount of the form once, so that each
// amount the user types is on one side of it (an income or an expense, say).
constexpr bool netsEveryAmountOnce(std::span<const FieldRow> fields,
                                   std::span<const Computation> computations, int16_t output) {
    for (const Computation& computation : computations) {
        if (computation.output != output) continue;
        size_t amounts = 0;
        for (const FieldRow& row : fields) {
            if (row.kind != FieldKind::Numeric) continue;
            if (!feeds(computation, row.field)) return false;
            ++amounts;
        }
        // Each amount fed and no more inputs than amounts: each is there once, and nothing else.
        return amounts == computation.added.size() + computation.taken.size();
    }
    return false;
}

// After the edit of `field` (its text stored; `oldValue` as afterEdit gets it): stores each output
// the edit computes, in table order, as computedAmountText, and returns those outputs.
std::vector<int16_t> runComputations(FormState& form, int16_t field, double oldValue);

}  // namespace shell
