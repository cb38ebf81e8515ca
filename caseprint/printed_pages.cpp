/*
 * Turns a loaded form into rows of text for paper. printForm has the form's screens drawn and
 * copies them out as code page 437 bytes; headingLine counts the pages so gathered, and glyphLine
 * makes UTF-8 of a row. That conversion comes last, since a glyph may take several bytes and
 * columns can be counted by bytes only before it.
 */
#include "printed_pages.h"

#include "console.h"
#include "cp437.h"
#include "form_opening.h"
#include "memory_backend.h"
#include "page_view.h"

namespace caseprint {
namespace {

constexpr int kPageRows = 24;

bool isBlank(std::string_view row) { return row.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

PrintedForm printForm(const LoadedForm& data) {
    const shell::FormView view = shell::viewForm(*data.form, data.record, data.fileSize);
    PrintedForm printed{data, view.fieldTexts, {}};
    // Row 25 is printed for every page of a form that draws there on any page, so that all pages
    // of one form have the same rows.
    bool drawsOnRow25 = false;
    for (const shell::Screen& screen : view.pages)
        drawsOnRow25 = drawsOnRow25 || !isBlank(shell::rowText(screen, shell::kRows));
    const int rows = drawsOnRow25 ? shell::kRows : kPageRows;
    for (const shell::Screen& screen : view.pages) {
        std::vector<std::string>& page = printed.pages.emplace_back();
        for (int row = 1; row <= rows; ++row) page.push_back(shell::rowText(screen, row));
    }
    return printed;
}

// Leaves pages empty, so headingLine on this result would say "of 0".
PrintedForm printFields(const LoadedForm& data) {
    shell::MemoryBackend backend;
    shell::Console console(backend);
    const shell::FormOpening opening(console, *data.form);
    return {data, opening.open(data.record, data.fileSize).fieldTexts, {}};
}

std::string headingLine(const PrintHeading& heading, const PrintedForm& form, size_t page,
                        size_t columns) {
    const std::string left = heading.casePath + "  " + std::string(form.data.form->title);
    const std::string right = heading.date.day + "  page " + std::to_string(page) + " of " +
                              std::to_string(form.pages.size());
    const size_t used = left.size() + right.size();
    // With 48 bytes at the left, 23 at the right and 80 columns, the gap is 9. The test also keeps
    // the unsigned subtraction from wrapping when the halves outgrow the line.
    return left + std::string(used + 2 <= columns ? columns - used : 2, ' ') + right;
}

std::string glyphLine(std::string_view row) {
    row = row.substr(0, row.find_last_not_of(' ') + 1);  // npos + 1 is 0: all blanks
    std::string line;
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (const char byte : row)
        line += shell::cp437::utf8(shell::cp437::glyph(static_cast<unsigned char>(byte)));
    return line;
}

}  // namespace caseprint
