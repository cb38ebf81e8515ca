// Terminals whose descriptions lack Ss, though the terminal sets the cursor's shape by DECSCUSR.
#include "cursor_style.h"

namespace shell {
namespace {

constexpr char kDecscusr[] = "\x1b[%p1%d q";

// A type is known by its whole name, or by a family's start (mlterm-256color, konsole-16color).
struct KnownType {
    std::string_view name;
    bool family;
};
constexpr KnownType kTakeDecscusr[] = {
    {"xterm-kitty", false},
    {"mlterm", true},
    {"konsole", true},
};

}  // namespace

const char* cursorStyleString(std::string_view termType, const char* described) {
    if (described != nullptr) return described;
    for (const KnownType& known : kTakeDecscusr) {
        if (known.family ? termType.starts_with(known.name) : termType == known.name) {
            return kDecscusr;
        }
    }
    return nullptr;
}

}  // namespace shell
