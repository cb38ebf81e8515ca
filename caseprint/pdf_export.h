// The PDF format: one page of paper per form page, the screen's 80 columns across the paper in
// DejaVu Sans Mono, which has every code page 437 glyph, and a small footer.
#pragma once

#include <span>
#include <string>

#include "options.h"
#include "printed_pages.h"

namespace caseprint {

// Where the text stands on a sheet, in points from its top left corner.
struct PdfGeometry {
    double width, height;  // of the sheet
    double left, top;      // the grid's top left corner
    double pitch;          // one column
    double rowHeight;      // one row: the rows share the height above the footer
    double fontSize;       // the font's advance is exactly one column at this size
    double footerBaseline;
};
PdfGeometry pdfGeometry(Paper paper, int rows);

// The document, laid out with pdfGeometry; each footer is the page's headingLine, across the
// margins in the grid's font at footer size (smaller where a long case name would overrun them).
// A fixed print date is the document's creation date too. Throws FatalError when the font cannot
// be found or lacks a glyph, and std::runtime_error when cairo fails.
std::string pdfDocument(const PrintHeading& heading, std::span<const PrintedForm> forms,
                        Paper paper);

// Loads the font and finds its glyphs for every pdfDocument of the run, as the first would; after
// it pdfDocument may lay out documents on several threads at once. Throws as pdfDocument does.
void loadPdfFont();

}  // namespace caseprint
