// The one kind of failure that ends a program: a file that cannot be opened, read or written, a
// program that cannot be started, no case selected. It is thrown where it happens and reported by
// start-up, after the terminal has been restored.
#pragma once

#include <stdexcept>
#include <string>

namespace shell {

class FatalError : public std::runtime_error {
public:
    // `what`: what failed ("cannot open"), `dosName`: the name as the program knows it,
    // `hostPath`: where that is on this system (may be empty), `reason`: the system's reason.
    FatalError(std::string what, std::string dosName, std::string hostPath, std::string reason)
        : std::runtime_error(what + " " + dosName),
          what_(std::move(what)),
          dosName_(std::move(dosName)),
          hostPath_(std::move(hostPath)),
          reason_(std::move(reason)) {}

    const std::string& action() const { return what_; }
    const std::string& dosName() const { return dosName_; }
    const std::string& hostPath() const { return hostPath_; }
    const std::string& reason() const { return reason_; }

private:
    std::string what_, dosName_, hostPath_, reason_;
};

}  // namespace shell
