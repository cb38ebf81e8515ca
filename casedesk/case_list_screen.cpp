/*
 * Shows the cases of a directory as a list worked by keys and returns the case, and perhaps the
 * form, the user picks. A loop paints the whole screen from the object's state, waits for one key
 * and lets that key change the state or end the loop. The selection is a line and a column, and
 * typing the start of a name moves the line. Questions paint and wait for a key of their own
 * inside that loop. Removing a form goes through the caller's actions, after which the listing is
 * fetched anew and the selection fitted to it.
 */
#include "case_list_screen.h"

#include <algorithm>
#include <cstdint>

#include "line_editor.h"
#include "message_row.h"
#include "scan_codes.h"
#include "screen_parts.h"

namespace casedesk {
namespace {

namespace colors = shell::colors;

constexpr int16_t kDirectoryRow = 5;
constexpr int16_t kHeadingRow = 7;
constexpr int16_t kFirstCaseRow = 8;
constexpr int16_t kFindRow = 22;
// Rows 8 to 21, 14 cases at a time; Page Up and Page Down move by the same number.
constexpr int kCaseRows = kFindRow - kFirstCaseRow;
constexpr int16_t kFirstFormColumn = kLabelColumn + kItemWidth + 1;
// Each form's column as wide as a date and its time, or narrower where more forms must fit.
constexpr int16_t kFormCellWidth = static_cast<int16_t>(
    std::min<size_t>(16, (shell::kColumns - kFirstFormColumn + 2) / kFormCount - 1));
// The width above comes from sharing the columns left among the forms, each cell with a one-column
// gap; the last needs no gap, hence the 2 added instead of 1. With 50 columns left, four forms get
// 51 / 4 - 1 = 11 each. A date such as 2024-05-03 takes 10.
static_assert(kFormCellWidth >= 10, "every form's column shows at least the date");

constexpr std::string_view kNameHint =
    "Type a name's start to find it   Enter: take the case   Left/Right: its forms";
constexpr std::string_view kFormHint =
    "Enter: take the case and this form   Delete: remove the form   Esc: back";

// `form` counts from 0. At a width of 16 the cells start 0, 17 and 34 columns after the first.
int16_t formColumn(size_t form) {
    return static_cast<int16_t>(kFirstFormColumn + form * (kFormCellWidth + 1));
}

std::string folded(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Cuts as well as fills: a narrow cell keeps the date and loses the time, and an empty one becomes
// blanks, so the highlight still shows on a form the case lacks.
std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// The console and the actions are held by reference and must outlive the object; the listing is
// its own and is replaced after a removal. current_ stays between 0 and the last case, or at 0 in
// an empty list.
class CaseList {
public:
    CaseList(shell::Console& console, CaseListing listing, const CaseListActions& actions)
        : console_(console), actions_(actions), listing_(std::move(listing)) {}

    std::optional<CasePick> run() {
        for (;;) {
            paint();
            const shell::KeyInput key = console_.waitKey();
            // Cleared after the key arrives and before it is handled, so a message stays on the
            // screen until the next key and the handler can set a new one.
            message_.clear();
            if (key == shell::ordinaryKey(shell::key::Esc)) return std::nullopt;
            if (key == shell::ordinaryKey(shell::key::Enter)) {
                // Without a pick, after a refused question or with nothing to take, the list goes
                // on.
                if (std::optional<CasePick> pick = picked()) return pick;
            } else if (shell::isExtended(key)) {
                extendedKey(shell::keyCode(key));
            } else if (!key.empty()) {
                type(shell::keyCode(key));
            }
        }
    }

private:
    int caseCount() const { return static_cast<int>(listing_.cases.size()); }
    // Null when the list is empty. The pointer leads into listing_ and is dead once that is
    // replaced.
    const CaseEntry* currentCase() const {
        return current_ < caseCount() ? &listing_.cases[static_cast<size_t>(current_)] : nullptr;
    }

    // Whether the case the typed start of a name found is the current one.
    bool typedFound() const {
        // An empty typed_ matches whatever case is current, so callers look at typed_ first.
        const CaseEntry* entry = currentCase();
        return entry != nullptr && folded(entry->name).starts_with(folded(typed_));
    }

    // Moving by line drops the typed start, which would otherwise disagree with the line. Any
    // number may be passed: with 20 cases, Page Down from 15 asks for 29 and gets 19. The inner
    // max keeps the upper bound from falling below 0 in an empty list, where End asks for -1.
    void moveTo(int line) {
        typed_.clear();
        current_ = std::clamp(line, 0, std::max(0, caseCount() - 1));
    }

    void extendedKey(unsigned char scanCode) {
        switch (scanCode) {
            case shell::scan::Up:
                return moveTo(current_ - 1);
            case shell::scan::Down:
                return moveTo(current_ + 1);
            case shell::scan::PageUp:
                return moveTo(current_ - kCaseRows);
            case shell::scan::PageDown:
                return moveTo(current_ + kCaseRows);
            case shell::scan::Home:
                return moveTo(0);
            case shell::scan::End:
                return moveTo(caseCount() - 1);
            case shell::scan::Left:
                // Left and Right leave typed_ alone, so a case can be found by typing and its form
                // chosen afterwards.
                column_ = std::max(column_ - 1, 0);
                return;
            case shell::scan::Right:
                column_ = std::min(column_ + 1, static_cast<int>(kFormCount));
                return;
            case shell::scan::Delete:
                return removeForm();
        }
    }

    // The first case whose name starts with what was typed becomes the current one; while none
    // does, the current one stays and the typed name is a new case's.
    void type(unsigned char c) {
        // Each change searches again from the top of the list, so Backspace can move back: with
        // BETA and BOOK, typing B finds BETA, BO finds BOOK, and a Backspace returns to BETA.
        if (c == shell::key::Backspace) {
            if (!typed_.empty()) typed_.pop_back();
        } else if (isFileNameCharacter(c) && typed_.size() < static_cast<size_t>(kCaseNameWidth)) {
            typed_ += static_cast<char>(c);
        } else {
            return;
        }
        if (typed_.empty()) return;
        const auto found = std::find_if(
            listing_.cases.begin(), listing_.cases.end(),
            [&](const CaseEntry& entry) { return folded(entry.name).starts_with(folded(typed_)); });
        if (found != listing_.cases.end())
            current_ = static_cast<int>(found - listing_.cases.begin());
    }

    // A typed start that matches takes the case found, not the letters typed: SAM takes SAMPLE.
    // Only a start that matches nothing offers a new case, which is returned without a form
    // whatever column is chosen.
    std::optional<CasePick> picked() {
        if (!typed_.empty() && !typedFound()) {
            // A name typed wrong would otherwise start an empty case of its own.
            const std::string casePath = listing_.directory + typed_;
            if (confirmed("Start a new case " + casePath + "? Y/N",
                          "Start a new case under the name below? Y/N", casePath))
                return CasePick{typed_, {}};
            // typed_ is kept after a no, so the name can be corrected and not typed again.
            return std::nullopt;
        }
        const CaseEntry* entry = currentCase();
        if (entry == nullptr) {
            message_ = "Type the name of the new case first.";
            return std::nullopt;
        }
        // column_ is one ahead of the index into the form table, since 0 stands for the name; an
        // empty program means the case alone was picked.
        return CasePick{entry->name,
                        column_ == 0
                            ? std::string_view()
                            : forms::kFormPrograms[static_cast<size_t>(column_ - 1)].program};
    }

    void removeForm() {
        const CaseEntry* entry = currentCase();
        if (entry == nullptr) return;
        if (column_ == 0) {
            message_ = "Choose the form to remove with Left/Right first.";
            return;
        }
        const size_t form = static_cast<size_t>(column_ - 1);
        const std::string_view program = forms::kFormPrograms[form].program;
        if (entry->changed[form].empty()) {
            message_ = entry->name + " has no " + std::string(program) + " form.";
            return;
        }
        // Copied, because `entry` points into listing_, which is replaced below while the name is
        // still needed to find the case again.
        const std::string name = entry->name;
        const std::string casePath = listing_.directory + name;
        const std::string what = "Remove " + std::string(program) + " from ";
        const std::string why = " (its file is kept as .removed)? Y/N";
        if (!confirmed(what + casePath + why, what + "the case below" + why, casePath)) return;
        message_ = actions_.removeForm(name, program);
        listing_ = actions_.list();
        // A directory that can no longer be listed matters more than the result of the removal, so
        // its message takes the row.
        if (!listing_.problem.empty()) message_ = listing_.problem;
        const auto still = std::find_if(listing_.cases.begin(), listing_.cases.end(),
                                        [&](const CaseEntry& e) { return e.name == name; });
        current_ = still != listing_.cases.end() ? static_cast<int>(still - listing_.cases.begin())
                                                 : std::min(current_, std::max(0, caseCount() - 1));
    }

    // Asks on the message row, or where `question` is too long for it, `alone` on the hint row
    // above `name`; only a Y is yes.
    bool confirmed(const std::string& question, const std::string& alone, const std::string& name) {
        // Any key but Y or y, Esc included, means no, and it is used up here: run() does not see
        // it. The question has to be painted here because run() paints only before its own wait.
        if (question.size() <= kMessageWidth) {
            message_ = question;
        } else {
            asking_ = alone;
            message_ = name;
        }
        paint();
        const shell::KeyInput answer = console_.waitKey();
        message_.clear();
        asking_.clear();
        return answer == shell::ordinaryKey('Y') || answer == shell::ordinaryKey('y');
    }

    // Draws everything anew from the state, the frame first because the rest is written over it.
    void paint() {
        paintFrame(console_);
        const std::string count =
            std::to_string(caseCount()) + (caseCount() == 1 ? " case" : " cases");
        put(console_, colors::Label, kDirectoryRow, kLabelColumn, "Cases in");
        put(console_, colors::Normal, kDirectoryRow, kLabelColumn + 9, listing_.directory);
        // Columns count from 1, so the count ends in the last one: with 80 columns, "12 cases"
        // starts at 73.
        const auto countColumn = static_cast<int16_t>(shell::kColumns - count.size() + 1);
        // The count is left out unless at least one blank stays between it and the directory.
        if (kLabelColumn + 9 + listing_.directory.size() < static_cast<size_t>(countColumn))
            put(console_, colors::Label, kDirectoryRow, countColumn, count);
        put(console_, colors::Label, kHeadingRow, kLabelColumn + 1, "Case");
        for (size_t form = 0; form < kFormCount; ++form)
            put(console_, colors::Label, kHeadingRow, formColumn(form),
                forms::kFormPrograms[form].program.substr(0, static_cast<size_t>(kFormCellWidth)));
        paintCases();
        if (!typed_.empty()) {
            put(console_, colors::Label, kFindRow, kLabelColumn, "Find:");
            put(console_, colors::Normal, kFindRow, kLabelColumn + 6, typed_);
            // The note starts three blanks after the typed text and moves along as that grows.
            if (!typedFound())
                put(console_, colors::HelpText, kFindRow,
                    static_cast<int16_t>(kLabelColumn + 9 + typed_.size()),
                    "no case starts so: Enter starts it as a new case");
        }
        // An open question comes before the hints, which depend on whether the name or a form is
        // chosen.
        putFoot(console_,
                !asking_.empty() ? asking_
                : column_ == 0   ? kNameHint
                                 : kFormHint,
                message_);
        console_.hideCursor();
    }

    void paintCases() {
        if (listing_.cases.empty()) {
            put(console_, colors::Label, kFirstCaseRow, kLabelColumn + 1,
                "No case has a data file here yet: type the name of a new case.");
            return;
        }
        // The current case stays in sight, the list moving no further than it must.
        top_ = std::clamp(top_, std::max(0, current_ - kCaseRows + 1), current_);
        for (int line = top_; line < std::min(caseCount(), top_ + kCaseRows); ++line) {
            const CaseEntry& entry = listing_.cases[static_cast<size_t>(line)];
            const auto row = static_cast<int16_t>(kFirstCaseRow + line - top_);
            putItem(console_, row, entry.name, line == current_);
            for (size_t form = 0; form < kFormCount; ++form) {
                const bool current = line == current_ && column_ == static_cast<int>(form) + 1;
                put(console_, current ? colors::Highlight : colors::Normal, row, formColumn(form),
                    padded(entry.changed[form], static_cast<size_t>(kFormCellWidth)));
            }
        }
    }

    shell::Console& console_;
    const CaseListActions& actions_;
    CaseListing listing_;
    int current_ = 0;
    // The first line shown; paintCases() corrects it, so code that changes current_ need not.
    int top_ = 0;
    int column_ = 0;  // 0: the name; 1 on: the forms in the menu's order
    // The start of a name as typed, in its own letters; it becomes the name of a new case
    // unchanged.
    std::string typed_;
    std::string message_;
    std::string asking_;  // a question too long for the message row, on the hint row
};

}  // namespace

std::optional<CasePick> runCaseList(shell::Console& console, CaseListing listing,
                                    const CaseListActions& actions) {
    return CaseList(console, std::move(listing), actions).run();
}

}  // namespace casedesk
