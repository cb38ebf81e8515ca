// The JSON format: the case's forms with every field of their records, for other software.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "printed_pages.h"

namespace caseprint {

// One document: the case, and per form its program, title, data file (DOS and host name),
// record length, file size, whether the file held a whole record, and every field in number
// order: its number, name and index, the page whose screen shows it ("every" for one all pages
// show, null for one none shows), row, column, width, offset in the record, kind ("text",
// "amount", "computed" for a figure the form keeps itself, "header" for one no page shows), its
// text as the form holds it (code page 437 as Unicode, byte 0 as U+0000) and, for amounts and
// computed figures, its value as a number (null for the overflow mark).
std::string jsonDocument(std::string_view casePath, std::span<const PrintedForm> forms);

// Code page 437 bytes as UTF-8, byte 0 as U+0000 so that every byte keeps a character of its own.
std::string decodedText(std::string_view bytes);

}  // namespace caseprint
