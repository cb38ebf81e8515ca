/*
 * Strings every page of every form into one text, numbering pages afresh within each form, while
 * the first-page flag spans all forms, so the text neither begins nor ends with a form feed.
 */
#include "text_export.h"

namespace caseprint {

std::string textDocument(const PrintHeading& heading, std::span<const PrintedForm> forms) {
    std::string text;
    bool first = true;
    for (const PrintedForm& form : forms) {
        for (size_t number = 1; number <= form.pages.size(); ++number) {
            if (!first) text += '\f';
            first = false;
            text += glyphLine(headingLine(heading, form, number, kTextColumns)) + '\n';
            const std::vector<std::string>& page = form.pages[number - 1];
            for (const std::string& row : page) text += glyphLine(row) + '\n';
        }
    }
    return text;
}

}  // namespace caseprint
