/*
 * Brings a form's computed outputs up to date after one field is edited. A first pass over the
 * table finds whether the field feeds any output at all; a second picks the outputs the edit
 * concerns, works out each figure and stores it. Since computationsFault rules out an output
 * feeding another, the order of the table does not alter the figures.
 */
#include "computations.h"

#include <cmath>

#include "form_state.h"
#include "number_text.h"

namespace shell {
namespace {

bool computes(const Computation& computation, bool ownInput, bool anyInput, bool changed) {
    switch (computation.when) {
        case ComputedWhen::ItsInputChanges:
            return ownInput && changed;
        case ComputedWhen::ItsInputIsEdited:
            return ownInput;
        case ComputedWhen::AnyInputChanges:
            return anyInput && changed;
    }
    return false;
}

double figure(const FormState& form, const Computation& computation, int16_t field, double oldValue,
              double newValue) {
    if (computation.policy == ComputationPolicy::RecomputedFromInputs)
        return form.sum(computation.added) - form.sum(computation.taken);
    double moved;
    if (isOverflowMark(form.text(computation.output))) {
        moved = form.sum(computation.added) - form.sum(computation.taken);
    } else {
        const double value = form.value(computation.output);
        // A field that is not added is treated as taken, which holds because computationsFault
        // lets a moved figure follow only its own inputs. With 100 stored, an added input going
        // from 10 to 25 gives 115; from 115, a taken one going from 3 to 7 gives 111.
        moved = isOneOf(computation.added, field) ? value - oldValue + newValue
                                                  : value + oldValue - newValue;
    }
    // The fresh sum that replaces an overflow mark is rounded down here as well.
    return std::floor(moved);
}

}  // namespace

std::vector<int16_t> runComputations(FormState& form, int16_t field, double oldValue) {
    const std::span<const Computation> computations = form.definition.computations;
    std::vector<int16_t> stored;
    bool anyInput = false;
    for (const Computation& computation : computations)
        anyInput = anyInput || feeds(computation, field);
    if (!anyInput) return stored;

    const double newValue = form.value(field);
    const bool changed = newValue != oldValue;
    for (const Computation& computation : computations) {
        if (!computes(computation, feeds(computation, field), anyInput, changed)) continue;
        form.storeComputed(computation.output,
                           figure(form, computation, field, oldValue, newValue));
        stored.push_back(computation.output);
    }
    return stored;
}

}  // namespace shell
