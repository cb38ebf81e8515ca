// The load client: N users log in to a running CASEWEB at once, each starts WAGEPLAN, types a
// number of its own into the first field, one digit at a time, and saves with Esc. It reports the
// key-echo latency (from sending a digit to seeing it in the field), the memory per session of
// the server and of the programs, and whether every session saw its own digits only.
//
//   caseweb_load --port PORT --users N [--prefix load] --password-file FILE [--server-pid PID]
//                [--desks DIR]
//
// User i is PREFIX followed by i in three digits (load000 ...); with --desks, DIR/PREFIXnnn is
// that user's desk, whose CASES/SAMPLE.I13 must hold the number afterwards.
// clang-format off
#include <utility>  // before Boost.Asio, whose awaitable.hpp uses std::exchange unincluded
// clang-format on
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "screen_model.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Port 0, no users or an empty password mean that a required option is missing; serverPid 0 and
// empty desks switch off the memory and record checks.
struct Settings {
    unsigned short port = 0;
    int users = 0;
    std::string prefix = "load", password, desks;
    int serverPid = 0;
};

// With the prefix "load", user 7 is load007; from 1000 on the number just grows longer. The desk
// directories are looked up by this same name.
std::string userName(const Settings& s, int i) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", i);
    return s.prefix + digits;
}

// The number user i types: distinct for every user, so a key that reached another session shows.
std::string amountOf(int i) { return std::to_string(100000 + i * 37); }

long residentKiB(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // stol skips the blanks after the label and stops before the unit. A process that has
        // ended, or has no such line, counts as 0.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// The resident memory of the server's children (the users' programs) added up.
long childrenKiB(int pid) {
    long total = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the directories of /proc named by digits alone are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // The program's name stands in parentheses and may itself hold blanks or a ')', so the
        // fields are counted from the last one: in "12 (a b) S 7", close + 2 is the state S and
        // the parent 7 follows.
        const size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        int ppid = 0;
        fields >> state >> ppid;
        if (ppid == pid) total += residentKiB(std::stoi(name));
    }
    return total;
}

// One user's connection, driven by blocking calls on that user's thread in the order login,
// connect, waitAnywhere for the launcher, startForm, type, save, close. readSome is the one place
// that takes in output, feeding screen_, which the other methods search. The watchdog thread
// touches only deadline_ and fd_.
class Session {
public:
    Session(const Settings& s, int index) : s_(s), index_(index), ws_(io_) {}

    // Uses a socket of its own, closed on return, and gives back the "name=value" before the first
    // ';', the form a Cookie header needs.
    std::string login() {
        tcp::socket socket(io_);
        socket.connect({asio::ip::make_address("127.0.0.1"), s_.port});
        http::request<http::string_body> req{http::verb::post, "/login", 11};
        req.set(http::field::host, host());
        req.set(http::field::origin, "http://" + host());
        req.set(http::field::content_type, "application/x-www-form-urlencoded");
        // Name and password go in unencoded, so they must hold no character that a form body
        // treats specially, such as '+', '%' or '&'.
        req.body() = "user=" + userName(s_, index_) + "&password=" + s_.password;
        // Sets Content-Length from the body, so it has to come after the body is filled.
        req.prepare_payload();
        http::write(socket, req);
        beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(socket, buffer, res);
        const std::string cookie(res[http::field::set_cookie]);
        return cookie.substr(0, cookie.find(';'));
    }

    void connect(const std::string& cookie) {
        ws_.next_layer().connect({asio::ip::make_address("127.0.0.1"), s_.port});
        ws_.next_layer().set_option(tcp::no_delay(true));  // as a browser sends its keys
        // Set before the first readSome stores a deadline, so a watchdog that sees a deadline also
        // sees this descriptor.
        fd_ = ws_.next_layer().native_handle();
        // Called while the upgrade request is being built, so it must be in place before the
        // handshake. The origin is made from the same host() as the Host header, as sameOrigin
        // demands.
        ws_.set_option(websocket::stream_base::decorator([&](websocket::request_type& r) {
            r.set(http::field::origin, "http://" + host());
            r.set(http::field::cookie, cookie);
        }));
        ws_.handshake(host(), "/session");
    }

    void send(const std::string& keys) {
        ws_.text(true);
        ws_.write(asio::buffer(keys));
    }

    void startForm() {
        send("\r");
        // Checked only between reads, and one read may itself last 20 s, so giving up can take
        // about twice as long.
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (screen_.rowText(2).find("PAGE 01 OF 04") == std::string::npos) {
            if (Clock::now() > until) throw std::runtime_error("WAGEPLAN did not start");
            bool asks = false;
            for (int r = 0; r < 25; ++r)
                asks |= screen_.rowText(r).find("Y/N") != std::string::npos;
            // The question can still be on the screen after later reads; the flag keeps a second
            // "y" from being typed into the form.
            if (asks && !answered_) {
                send("y");
                answered_ = true;
            }
            readSome();
        }
    }

    // Types the amount one digit at a time, each once the one before it shows in the field.
    void type(std::vector<double>& latencies) {
        const std::string amount = amountOf(index_);
        for (size_t k = 1; k <= amount.size(); ++k) {
            // Taken before the send, so the latency includes writing the key as well as waiting
            // for its echo.
            const auto sent = Clock::now();
            send(amount.substr(k - 1, 1));
            // For user 2, whose amount is 100074, the field after k = 3 is seven blanks and "100".
            // Comparing all ten columns means a stray digit from another session never matches and
            // ends in the error below.
            const std::string expected =
                std::string(10 - k, ' ') + amount.substr(0, k);  // the field, right-aligned
            const auto until = sent + std::chrono::seconds(20);
            while (field() != expected) {
                if (Clock::now() > until) {
                    throw std::runtime_error("field shows [" + field() + "], not [" + expected +
                                             "]");
                }
                readSome();
            }
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
    }

    void save() {
        send("\x1b");
        // Waiting for the launcher means the form has been left before the connection closes; main
        // reads the record files later.
        if (!waitAnywhere("CASE AND FORM SELECTION")) {
            throw std::runtime_error("the launcher did not come back after Esc");
        }
    }

    void close() {
        // By now the launcher is back, so an error in closing is not counted as a failure of the
        // session.
        beast::error_code ignored;
        ws_.close(websocket::close_code::normal, ignored);
    }

    bool anyRow(const std::string& text) {
        for (int r = 0; r < 25; ++r) {
            if (screen_.rowText(r).find(text) != std::string::npos) return true;
        }
        return false;
    }

    bool waitAnywhere(const std::string& text) {
        const auto until = Clock::now() + std::chrono::seconds(30);
        // The screen is searched before reading, since text that has already arrived might be
        // followed by nothing more and a read would wait in vain. False means time ran out; a
        // broken connection throws from readSome.
        while (!anyRow(text)) {
            if (Clock::now() > until) return false;
            readSome();
        }
        return true;
    }

private:
    // Rent, the first field: row 6, columns 44 to 53.
    std::string field() const {
        std::string text;
        for (int c = 43; c < 53; ++c) {
            // Rows and columns count from 0 here. A character outside ASCII becomes '?', which no
            // expected field contains.
            const char32_t ch = screen_.cell(5, c).ch;
            text += ch < 0x80 ? static_cast<char>(ch) : '?';
        }
        return text;
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(s_.port); }
    void readSome() {
        beast::flat_buffer buffer;
        // Kept as a bare tick count so that it fits an atomic; 0 says that no read is waiting, and
        // the watchdog then leaves the socket alone.
        deadline_ = (Clock::now() + std::chrono::seconds(20)).time_since_epoch().count();
        beast::error_code ec;
        ws_.read(buffer, ec);
        deadline_ = 0;
        // A read ended by the watchdog arrives here as an error too, and the message carries the
        // whole screen to show where the session stuck.
        if (ec) {
            std::string rows;
            for (int r = 0; r < 25; ++r) rows += "\n  " + screen_.rowText(r);
            throw std::runtime_error("no more screen (" + ec.message() + "), it shows:" + rows);
        }
        screen_.feed(beast::buffers_to_string(buffer.data()));
    }

    const Settings& s_;
    int index_;
    // Declared before ws_, which is built on it and must be destroyed first.
    asio::io_context io_;
    websocket::stream<tcp::socket> ws_;
    caseweb::ScreenModel screen_;
    bool answered_ = false;

public:
    // A read that waits past its deadline is ended by the watchdog, so a session that never
    // gets its screen fails instead of waiting for ever.
    std::atomic<Clock::rep> deadline_{0};
    int fd_ = -1;
};

// Takes a copy because it sorts. The rank p * (n - 1) is rounded to the nearest index: six values
// at 0.5 give 2.5, rounded to 3, the fourth smallest. No values give 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

// Runs one thread per user, measures memory when all have their form open or have failed, joins
// them, then checks the records and prints the figures. Returns 0 when nothing failed, 1 when a
// session or record did, and 2 for wrong usage.
int main(int argc, char** argv) {
    Settings s;
    std::string passwordFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--port")
            s.port = static_cast<unsigned short>(std::stoi(v));
        else if (a == "--users")
            s.users = std::stoi(v);
        else if (a == "--prefix")
            s.prefix = v;
        else if (a == "--password-file")
            passwordFile = v;
        else if (a == "--server-pid")
            s.serverPid = std::stoi(v);
        else if (a == "--desks")
            s.desks = v;
        else {
            std::cerr << "caseweb_load: unknown option " << a << "\n";
            return 2;
        }
    }
    // Reads the first word only, which drops the line end. A file that cannot be opened leaves the
    // password empty, and the usage text follows.
    std::ifstream(passwordFile) >> s.password;
    if (s.port == 0 || s.users <= 0 || s.password.empty()) {
        std::cerr << "usage: caseweb_load --port PORT --users N --password-file FILE "
                     "[--prefix P] [--server-pid PID] [--desks DIR]\n";
        return 2;
    }
    // Read before any session exists, so that the later reading minus this one is what the
    // sessions added.
    const long serverBefore = s.serverPid ? residentKiB(s.serverPid) : 0;
    std::mutex lock;
    std::vector<double> latencies;
    std::vector<std::string> failures;
    long serverPeak = 0, programsPeak = 0;
    // Everyone logged in and in the form before anyone types: the memory is read at that point.
    std::barrier ready(s.users + 1);
    std::atomic<int> saved{0};
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<Session>> all;
    // All sessions exist before the watchdog and the user threads start, because these walk and
    // index the vector without a lock. It must not change until they are joined.
    for (int i = 0; i < s.users; ++i) all.push_back(std::make_unique<Session>(s, i));
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        while (!done) {
            const auto now = Clock::now().time_since_epoch().count();
            for (auto& session : all) {
                const auto d = session->deadline_.load();
                // shutdown wakes the blocked read but leaves the descriptor open, so its number
                // cannot pass to another socket while the session still owns it.
                if (d != 0 && now > d && session->fd_ >= 0) shutdown(session->fd_, SHUT_RDWR);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const auto start = Clock::now();
    for (int i = 0; i < s.users; ++i) {
        threads.emplace_back([&, i] {
            // Collected privately and merged at the end, so that threads do not wait for the lock
            // between timed keys.
            std::vector<double> mine;
            bool arrived = false;
            try {
                Session& session = *all[i];
                session.connect(session.login());
                if (!session.waitAnywhere("CASE AND FORM SELECTION")) {
                    throw std::runtime_error("no launcher");
                }
                session.startForm();
                // Set before the barrier, so that a failure while typing or saving does not arrive
                // there a second time.
                arrived = true;
                ready.arrive_and_wait();
                session.type(mine);
                session.save();
                session.close();
                ++saved;
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> g(lock);
                failures.push_back(userName(s, i) + ": " + e.what());
            }
            // A session that failed early must still be counted at the barrier, or main and all
            // the others would wait there for ever.
            if (!arrived) ready.arrive_and_drop();
            std::lock_guard<std::mutex> g(lock);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    // Main is the one participant beyond the users. Its arrival may release them, so the memory is
    // read just as typing begins.
    ready.arrive_and_wait();
    if (s.serverPid) {
        serverPeak = residentKiB(s.serverPid);
        programsPeak = childrenKiB(s.serverPid);
    }
    for (auto& t : threads) t.join();
    // Only after the joins, since until then a stuck read depends on the watchdog to end it.
    done = true;
    watchdog.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    int records = 0;
    if (!s.desks.empty()) {
        for (int i = 0; i < s.users; ++i) {
            const auto file =
                std::filesystem::path(s.desks) / userName(s, i) / "CASES" / "SAMPLE.I13";
            std::ifstream in(file, std::ios::binary);
            std::string field(10, '\0');
            in.read(field.data(), 10);
            const std::string amount = amountOf(i);
            // The record must begin with the amount right-aligned in ten bytes, as the screen
            // showed it. A missing or shorter file leaves the stream failed and is reported like a
            // wrong number.
            if (in && field == std::string(10 - amount.size(), ' ') + amount) {
                ++records;
            } else {
                failures.push_back(file.string() + " does not hold " + amount);
            }
        }
    }
    std::printf("sessions %d, saved %d, in %.1f s\n", s.users, saved.load(), seconds);
    std::printf("key echo: median %.2f ms, p99 %.2f ms (%zu keys)\n", percentile(latencies, 0.5),
                percentile(latencies, 0.99), latencies.size());
    if (s.serverPid) {
        // Growth from 30000 to 50000 KiB with 40 users prints 500 KiB each. Sessions that failed
        // still count in the divisor.
        std::printf("memory per session: server %.0f KiB, program %.0f KiB\n",
                    double(serverPeak - serverBefore) / s.users, double(programsPeak) / s.users);
    }
    if (!s.desks.empty())
        std::printf("records holding their own number: %d of %d\n", records, s.users);
    for (const std::string& f : failures) std::fprintf(stderr, "caseweb_load: %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
