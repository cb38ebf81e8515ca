// The bytes that leave the form on the terminal's normal screen once it is given back, so that
// the next program starts with the form still in view.
#pragma once

#include <string>

#include "cell_style.h"
#include "screen.h"
#include "terminfo.h"

namespace shell {

// Attributes off; every cell of `screen` that fits a terminal of `terminalRows` by
// `terminalColumns`, as FrameWriter::paintWhole paints it; then normal attributes, the cursor at
// row 12, column 1, and visible. Of `strings` it sends sgr0, bold, rev, rmam, smam, cnorm, cup,
// setaf and setab, by the am and xenl flags.
std::string handBackBytes(const Screen& screen, int terminalRows, int terminalColumns,
                          const TerminalAbilities& terminal, const TerminalStrings& strings,
                          const ExpandTerminalString& expand);

}  // namespace shell
