// The hand-back: the form painted again on the normal screen, and the cursor left where the next
// program starts writing.
#include "hand_back.h"

#include "frame_writer.h"

namespace shell {

std::string handBackBytes(const Screen& screen, int terminalRows, int terminalColumns,
                          const TerminalAbilities& terminal, const TerminalStrings& strings,
                          const ExpandTerminalString& expand) {
    // A writer of its own: what the frames sent went to the alternate screen, which endwin has
    // left, and nothing of it is on the normal screen.
    const FrameWriter writer(terminal, strings, expand);
    std::string bytes = strings.exitAttributes;
    bytes += writer.paintWhole(screen.cells, terminalRows, terminalColumns);
    bytes += strings.exitAttributes;
    if (strings.cursorAddress != nullptr) bytes += expand(strings.cursorAddress, 11, 0);
    bytes += strings.cursorNormal;
    return bytes;
}

}  // namespace shell
