// One run of CASEPRINT, and the PDF of a whole case that the launcher's Print line writes.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace caseprint {

// Runs CASEPRINT with `arguments` (those after the program name) in the current directory, the
// package directory: the document goes to `out` or to its file, messages to `err`. `outClosed`:
// standard output was closed when the program started, so what is meant for `out` fails rather
// than vanish. A PDF written to a file is followed on `out` (unless it was closed) by one line,
// "PDF written to " and the file's absolute path. Returns the exit status: 0 done, 1 a case, file
// or font that cannot be read or a file that cannot be written (one line on `err`, no temporary
// file left), 2 a wrong command line, an output that is a file of the package or the case, or a
// SOURCE_DATE_EPOCH that names no moment (nothing written). Of several cases, one that fails is
// reported so and left out, the others printed; the status is the worst of theirs.
// `errTerminal`: `err` is a terminal, where several cases show how far the run has come.
int runCasePrint(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                 bool outClosed = false, bool errTerminal = false);

// The DOS name of a case's PDF: "<case name>.PDF" beside its data files.
std::string pdfNameOf(const std::string& casePath);

}  // namespace caseprint
