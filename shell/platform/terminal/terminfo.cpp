// One look-up of terminfo strings for the session and the key bindings alike.
#include "terminfo.h"

#include <curses.h>
#include <term.h>

namespace shell {

// tigetstr gives NULL for a capability the description lacks and (char*)-1 for a name that is
// not a string capability at all.
const char* terminfoString(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
        return nullptr;
    }
    return value;
}

}  // namespace shell
