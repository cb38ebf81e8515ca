// The terminal description, loaded once for the start-up check, the session and the key bindings
// alike, and its capabilities looked up by name.
#include "terminfo.h"

#include <curses.h>
#include <term.h>

#include <string>

namespace shell {
namespace {

std::string gLoadedType;  // the type of the description in memory, once one is

}  // namespace

bool loadTerminalDescription(const char* type, int fd) {
    if (cur_term != nullptr && gLoadedType == type) return true;
    if (cur_term != nullptr) del_curterm(cur_term);
    gLoadedType.clear();
    int status = 0;
    if (setupterm(type, fd, &status) != OK) return false;
    gLoadedType = type;
    return true;
}

// tigetstr gives NULL for a capability the description lacks and (char*)-1 for a name that is
// not a string capability at all.
const char* terminfoString(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
        return nullptr;
    }
    return value;
}

bool terminfoFlag(const char* name) { return tigetflag(name) > 0; }

int terminfoNumber(const char* name) {
    const int value = tigetnum(name);
    return value >= 0 ? value : -1;
}

}  // namespace shell
