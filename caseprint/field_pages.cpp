#include "field_pages.h"

#include <algorithm>
#include <string>

#include "memory_backend.h"
#include "page_view.h"

namespace caseprint {
namespace {

// Fields that share no cell of the screen, which one drawing can probe together.
std::vector<std::vector<size_t>> probeRounds(const shell::FormDefinition& definition) {
    std::vector<std::vector<size_t>> rounds;
    const auto overlap = [&definition](size_t a, size_t b) {
        const shell::FieldSpec& one = definition.fields[a].place;
        const shell::FieldSpec& other = definition.fields[b].place;
        return one.row == other.row && one.column < other.column + other.width &&
               other.column < one.column + one.width;
    };
    for (size_t i = 0; i < definition.fields.size(); ++i) {
        if (definition.fields[i].place.row == 0) continue;  // on no row: on no page
        auto round = std::find_if(rounds.begin(), rounds.end(), [&](const auto& fields) {
            return std::none_of(fields.begin(), fields.end(),
                                [&](size_t other) { return overlap(i, other); });
        });
        if (round == rounds.end()) round = rounds.emplace(rounds.end());
        round->push_back(i);
    }
    return rounds;
}

}  // namespace

std::vector<std::vector<int>> pagesShowingFields(const shell::FormDefinition& definition) {
    // Drawn with the fields of a round filled with a glyph no page prints: a field of the totals
    // line is found as well as one the page's items show.
    constexpr char kProbe = '\xFE';
    std::vector<std::vector<int>> pages(definition.fields.size());
    for (const std::vector<size_t>& round : probeRounds(definition)) {
        std::string record(static_cast<size_t>(definition.recordLength), '\0');
        for (const size_t i : round) {
            const shell::FieldRow& row = definition.fields[i];
            record.replace(static_cast<size_t>(row.offset), static_cast<size_t>(row.place.width),
                           static_cast<size_t>(row.place.width), kProbe);
        }
        const shell::FormView view = shell::viewForm(definition, record, definition.recordLength);
        for (size_t page = 0; page < view.pages.size(); ++page) {
            for (const size_t i : round) {
                const shell::FieldSpec& place = definition.fields[i].place;
                const std::string shown = shell::rowText(view.pages[page], place.row)
                                              .substr(static_cast<size_t>(place.column - 1),
                                                      static_cast<size_t>(place.width));
                if (shown.find_first_not_of(kProbe) == std::string::npos)
                    pages[i].push_back(static_cast<int>(page) + 1);
            }
        }
    }
    return pages;
}

}  // namespace caseprint
