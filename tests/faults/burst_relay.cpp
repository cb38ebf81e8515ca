// Runs a program on a pseudo-terminal of its own inside the terminal it is given, relaying the
// program's output and the typed keys both ways, and meanwhile types a stream of random bytes
// into it in bursts: line noise, a mis-encoded paste, key repeat through a slow link. The bytes
// arrive as a terminal would deliver them, so the program meets what a real one would; the outer
// terminal (a test's tmux pane) shows its screen and takes further keys.
//
//   burst_relay [--seed N] [--bytes N] [--no-enter] [--done FILE] -- COMMAND [ARGUMENT...]
//
// The stream starts once the program has drawn its screen and its output has been quiet for a
// moment (it waits for a key).
// Bursts are 1 to 4096 bytes, a few milliseconds apart, any byte but Esc on its own: every Esc
// comes with "[" or "O" after it, as a key's sequence starts, since a lone Esc would leave the
// form. --no-enter leaves out every byte and sequence that types Enter (the launcher would start
// a form). --done FILE is made once every byte is written. Ends with the program's exit status.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr unsigned char kEsc = 27;
constexpr int kQuietMsBeforeStream = 300;
constexpr size_t kLargestBurst = 4096;
// Beyond this much of the program's output held for the outer terminal, the program waits.
constexpr size_t kMostOutputHeld = 64 << 20;

struct Settings {
    unsigned seed = 1;
    size_t bytes = 1 << 20;
    bool noEnter = false;
    const char* doneFile = nullptr;
    char** command = nullptr;
};

bool parse(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--") {
            if (i + 1 >= argc) return false;
            settings.command = argv + i + 1;
            return true;
        }
        if (argument == "--no-enter") {
            settings.noEnter = true;
        } else if (argument == "--seed" && hasValue) {
            settings.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--bytes" && hasValue) {
            settings.bytes = std::strtoull(argv[++i], nullptr, 10);
        } else if (argument == "--done" && hasValue) {
            settings.doneFile = argv[++i];
        } else {
            return false;
        }
    }
    return false;
}

long long nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// The random stream, one burst at a time.
class Noise {
public:
    explicit Noise(const Settings& settings)
        : random_(settings.seed), noEnter_(settings.noEnter), left_(settings.bytes) {}

    bool done() const { return left_ == 0; }

    std::string nextBurst() {
        std::string burst;
        const size_t size = std::uniform_int_distribution<size_t>(1, kLargestBurst)(random_);
        while (burst.size() < size && burst.size() < left_) appendUnit(burst);
        left_ -= std::min(left_, burst.size());
        return burst;
    }

    int gapMs() { return std::uniform_int_distribution<int>(0, 5)(random_); }

private:
    unsigned char byte() { return static_cast<unsigned char>(random_() & 0xFF); }

    bool typesEnter(unsigned char c) const { return noEnter_ && (c == '\r' || c == '\n'); }

    // One byte, or an Esc with the start of a sequence and a few random bytes after it.
    void appendUnit(std::string& burst) {
        if (random_() % 64 == 0) {
            burst += static_cast<char>(kEsc);
            const char introducer = random_() % 2 ? '[' : 'O';
            burst += introducer;
            // At least one byte: a plain byte of the next unit right after ESC O could be the M
            // of keypad Enter.
            const int length = 1 + static_cast<int>(random_() % 6);
            for (int i = 0; i < length; ++i) {
                unsigned char c = byte();
                // Keypad Enter is ESC O M.
                if (c == kEsc || typesEnter(c) ||
                    (noEnter_ && introducer == 'O' && i == 0 && c == 'M'))
                    c = '~';
                burst += static_cast<char>(c);
            }
            return;
        }
        unsigned char c = byte();
        while (c == kEsc || typesEnter(c)) c = byte();
        burst += static_cast<char>(c);
    }

    std::mt19937 random_;
    bool noEnter_;
    size_t left_;
};

bool writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: burst_relay [--seed N] [--bytes N] [--no-enter] [--done FILE] -- "
                     "COMMAND [ARGUMENT...]\n");
        return 2;
    }
    // The relay may be held up writing the program's screen to a slow outer terminal between an
    // Esc and the rest of its sequence: a lone Esc must take a pause longer than that, which line
    // noise does not have (a user's own ESCDELAY stays).
    setenv("ESCDELAY", "1000", 0);
    winsize size{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) size = {25, 80, 0, 0};
    termios outer{};
    const bool haveOuter = tcgetattr(STDIN_FILENO, &outer) == 0;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        std::perror("forkpty");
        return 2;
    }
    if (child == 0) {
        execvp(settings.command[0], settings.command);
        std::perror(settings.command[0]);
        _exit(127);
    }
    if (haveOuter) {
        termios raw = outer;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // The relay never waits for the outer terminal: a slow one (a loaded machine, a sanitizer
    // build) would otherwise hold up the rest of a burst, an Esc's sequence cut in two among it.
    const int outerFlags = fcntl(STDOUT_FILENO, F_GETFL);
    fcntl(STDOUT_FILENO, F_SETFL, outerFlags | O_NONBLOCK);
    std::string output;  // the program's screen, not yet taken by the outer terminal

    Noise noise(settings);
    std::string pending;  // the part of the current burst the terminal has not taken yet
    size_t sent = 0;
    long long lastOutput = nowMs();
    long long nextBurstAt = 0;
    bool drawn = false, streaming = false, announced = false, inputOpen = true;
    char buffer[65536];
    for (;;) {
        const long long now = nowMs();
        // Not before the first screen: until then the terminal may still be in its cooked mode,
        // where a byte 3 would be an interrupt.
        if (drawn && !streaming && now - lastOutput >= kQuietMsBeforeStream) streaming = true;
        if (streaming && pending.empty() && !noise.done() && now >= nextBurstAt) {
            pending = noise.nextBurst();
            sent = 0;
        }
        if (streaming && pending.empty() && noise.done() && !announced) {
            announced = true;
            if (settings.doneFile != nullptr) {
                const int fd = open(settings.doneFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) close(fd);
            }
        }
        const bool roomForOutput = output.size() < kMostOutputHeld;
        pollfd fds[3] = {
            {master,
             static_cast<short>((roomForOutput ? POLLIN : 0) | (pending.empty() ? 0 : POLLOUT)), 0},
            {inputOpen ? STDIN_FILENO : -1, POLLIN, 0},
            {output.empty() ? -1 : STDOUT_FILENO, POLLOUT, 0}};
        int timeout = 50;
        if (!drawn)
            timeout = -1;
        else if (!streaming)
            timeout = static_cast<int>(kQuietMsBeforeStream - (now - lastOutput));
        else if (pending.empty() && !noise.done())
            timeout = static_cast<int>(std::max(0LL, nextBurstAt - now));
        if (poll(fds, 3, std::max(timeout, 0)) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                output.append(buffer, static_cast<size_t>(n));
                lastOutput = nowMs();
                drawn = true;
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                break;  // the program's side is closed: it has ended
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            break;
        }
        if ((fds[0].revents & POLLOUT) && !pending.empty()) {
            const ssize_t n = write(master, pending.data() + sent, pending.size() - sent);
            if (n > 0) sent += static_cast<size_t>(n);
            if (sent == pending.size()) {
                pending.clear();
                nextBurstAt = nowMs() + noise.gapMs();
            }
        }
        if (fds[2].revents & POLLOUT) {
            const ssize_t n = write(STDOUT_FILENO, output.data(), output.size());
            if (n > 0) output.erase(0, static_cast<size_t>(n));
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                writeAll(master, buffer, static_cast<size_t>(n));
            } else {
                inputOpen = false;
            }
        }
    }
    fcntl(STDOUT_FILENO, F_SETFL, outerFlags);
    writeAll(STDOUT_FILENO, output.data(), output.size());
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (haveOuter) tcsetattr(STDIN_FILENO, TCSANOW, &outer);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
