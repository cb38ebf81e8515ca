// What shows the screen and reads the keys: a real terminal, or a test's stand-in for one.
#pragma once

#include <string_view>

#include "key_input.h"
#include "screen.h"

namespace shell {

class Backend {
public:
    virtual ~Backend() = default;
    // Make the terminal show `screen`: its cells and its cursor.
    virtual void present(const Screen& screen) = 0;
    // The next waiting key, or an empty KeyInput at once when none is waiting.
    virtual KeyInput pollKey() = 0;
    // The next key, waiting for one as long as it takes.
    virtual KeyInput waitKey() = 0;
    // The title of the terminal's window, in code page 437, where the terminal has one.
    virtual void setTitle(std::string_view /*text*/) {}
};

}  // namespace shell
