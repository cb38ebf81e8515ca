/*
 * Joins the pages of the forms into one string in the order given, passing each stored row through
 * glyphLine.
 */
#include "text_export.h"

namespace caseprint {

std::string textDocument(std::span<const PrintedForm> forms) {
    std::string text;
    // Kept outside both loops, so a form feed also parts one form's last page from the next form's
    // first.
    bool first = true;
    for (const PrintedForm& form : forms) {
        for (const std::vector<std::string>& page : form.pages) {
            if (!first) text += '\f';
            first = false;
            for (const std::string& row : page) text += glyphLine(row) + '\n';
        }
    }
    return text;
}

}  // namespace caseprint
