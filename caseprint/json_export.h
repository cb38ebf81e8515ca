// The JSON format: the case's forms with every field of their records, for other software.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "printed_pages.h"

namespace caseprint {

// When and by which version of the package a document was written.
struct ExportStamp {
    std::string exportedAt;  // ISO 8601 in UTC: "2024-06-30T14:05:09Z"
    std::string version;     // the package's version: "1.0.0"
};

// The stamp of a document written now by this build.
ExportStamp exportStampNow();

// One document: when and by which version it was written, the case, and per form its program,
// title, data file (DOS and host name), record length, file size, whether the file held a whole
// record, the choices its boxes make (kBoxChoices), and every field in number order: its number,
// name and index, the page whose screen shows it ("every" for one all pages show, null for one
// none shows), row, column, width, offset in the record, kind ("text", "amount", "computed" for a
// figure the form keeps itself, "header" for one no page shows), its text as the form holds it
// (code page 437 as Unicode, byte 0 as U+0000) and its value: for a text its text as it shows,
// without the blanks or zero bytes at its end (null when it holds only zero bytes: never typed),
// for amounts and computed figures a number (null for the overflow mark).
// `inArray`: the document as an element of an array, indented as the array's, without the
// newline that ends a document.
std::string jsonDocument(std::string_view casePath, std::span<const PrintedForm> forms,
                         const ExportStamp& stamp, bool inArray = false);

// Code page 437 bytes as UTF-8, byte 0 as U+0000 so that every byte keeps a character of its own.
std::string decodedText(std::string_view bytes);

// A choice a form keeps in one-cell boxes of which one holds the mark "X": the document names the
// option whose box holds it, under `key` on the form's object, and null when none or both do.
struct BoxChoice {
    std::string_view program;
    std::string_view key;
    struct Option {
        std::string_view value;  // as the document names it
        std::string_view field;  // the name of the option's box in the form's field table
    };
    std::array<Option, 2> options;
};

// clang-format off
inline constexpr BoxChoice kBoxChoices[] = {
    {"FIRMLEDG", "accountingMethod", {{{"cash", "cashBasisBox"}, {"accrual", "accrualBox"}}}},
};
// clang-format on

// The choices of the form whose program is `program`.
std::vector<const BoxChoice*> boxChoicesOf(std::string_view program);

// The option whose box alone holds the mark, among the form's field texts; none when no box or
// more than one does.
std::optional<std::string_view> chosenOption(const BoxChoice& choice,
                                             const shell::FormDefinition& definition,
                                             std::span<const std::string> fieldTexts);

}  // namespace caseprint
