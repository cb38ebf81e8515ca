/*
 * Serves a login page and a browser terminal over HTTP or TLS, and runs one pty program for a
 * logged-in user. An accepted socket becomes an HttpSession, which answers requests in turn until
 * an admitted upgrade moves its stream into a WsSession. Keys then go through Impl::typed to
 * Program::type; output comes back through Program::readMore, which feeds the ScreenModel and
 * hands the same bytes to the attached terminal. A program outlives its WebSocket for a grace
 * time, so a returning browser gets a repaint. The maps and queues have no locks: password hashing
 * on the pool posts its verdict back to the io_context.
 */
#include "server.h"

// clang-format off
#include <utility>  // before Boost.Asio, whose awaitable.hpp uses std::exchange unincluded
// clang-format on

#include <openssl/crypto.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "login_throttle.h"
#include "password.h"
#include "pty_program.h"
#include "screen_model.h"
#include "sessions.h"
#include "users_file.h"

namespace caseweb {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// clang-format off
const PageFile kPageFiles[] = {
    {"/caseweb.js",   "caseweb.js",   "text/javascript; charset=utf-8"},
    {"/caseweb.css",  "caseweb.css",  "text/css; charset=utf-8"},
    {"/xterm.js",     "xterm.js",     "text/javascript; charset=utf-8"},
    {"/xterm.css",    "xterm.css",    "text/css; charset=utf-8"},
    {"/addon-fit.js", "addon-fit.js", "text/javascript; charset=utf-8"},
};
// clang-format on
const size_t kPageFileCount = sizeof kPageFiles / sizeof kPageFiles[0];

namespace {

// start reads both pages into memory; handle serves one or the other at "/", by whether the cookie
// names a live session.
constexpr const char* kLoginPage = "caseweb-login.html";
constexpr const char* kTerminalPage = "caseweb-terminal.html";

// Close codes the page understands.
constexpr uint16_t kClosedTakenOver = 4001;
// Sent both when the program ends by itself and when the server is stopping.
constexpr uint16_t kClosedEnded = 4002;
// Sent by onTick for a session that ran out, and by typed when keys arrive without a live session.
constexpr uint16_t kClosedExpired = 4003;
// Sent when attachTerminal has no program to give: the user has left the users file, or
// startProgram failed.
constexpr uint16_t kClosedUnavailable = 4004;

// Past this much output waiting for a slow browser, the waiting bytes are dropped for one
// repaint of the screen, which says the same in at most a few kilobytes.
constexpr size_t kMaxQueuedOutput = 256 * 1024;
constexpr size_t kMaxQueuedInput = 64 * 1024;

// Views the same bytes without a copy, so the header or string behind it must outlive the result.
std::string_view sv(beast::string_view s) { return {s.data(), s.size()}; }

// Makes text from a client fit for one log line: at most 64 bytes, control bytes replaced. The
// name "a", newline, "b" is logged as "a?b" and cannot start a line of its own.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 64)) {
        // Without the cast a UTF-8 byte such as 0xC3 would be negative where char is signed,
        // compare below 0x20 and be replaced too.
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    return out;
}

void logLine(const std::string& line) { std::cerr << "CASEWEB: " << line << std::endl; }

// False means the file could not be opened; an empty file gives true and an empty string.
bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// What a WebSocket is to a program, whatever stream it runs on.
class Terminal {
public:
    virtual ~Terminal() = default;
    // The bytes may be dropped for a later repaint, so the caller must have fed them to the screen
    // model first.
    virtual void sendOutput(std::shared_ptr<const std::string> bytes) = 0;
    virtual void sendRepaint(std::string bytes) = 0;
    virtual void closeWith(uint16_t code, const std::string& reason) = 0;
    // The login token the terminal was admitted with; onTick looks it up to see whether the
    // session still lives.
    virtual const std::string& token() const = 0;
};

}  // namespace

// A user's program: the pty, the screen kept of it, the browser attached (if any) and the grace
// timer that runs while none is.
class Program : public std::enable_shared_from_this<Program> {
public:
    // Takes ownership of the pty master, which master_ closes, and of the child process, which
    // reap has to collect.
    Program(asio::io_context& io, Server::Impl& server, std::string user, RunningProgram running)
        : server_(server),
          user_(std::move(user)),
          pid_(running.pid),
          master_(io, running.master),
          grace_(io),
          reaper_(io) {}

    // Kept apart from the constructor because readMore calls shared_from_this, which needs the
    // object to be owned by a shared_ptr already.
    void start() { readMore(); }
    const std::string& user() const { return user_; }
    bool ended() const { return ended_; }
    std::shared_ptr<Terminal> attached() const { return terminal_.lock(); }

    // Makes this terminal the one that gets the output. One already attached is closed as taken
    // over, the grace timer stops, and the newcomer gets the whole screen ahead of later output.
    void attach(const std::shared_ptr<Terminal>& terminal) {
        if (auto old = terminal_.lock(); old && old != terminal) {
            old->closeWith(kClosedTakenOver, "taken over by another window");
        }
        grace_.cancel();
        terminal_ = terminal;
        terminal->sendRepaint(screen_.repaint());
    }

    // Called when a WebSocket is gone. The program runs on for graceSeconds and is hung up if no
    // terminal has attached by then; 0 makes the timer expire at once.
    void detach(const Terminal* terminal, int graceSeconds) {
        auto current = terminal_.lock();
        // A terminal that was taken over reports its end after the new one is attached. Its call
        // must neither detach the newcomer nor start the grace timer.
        if (current.get() != terminal && current) return;
        terminal_.reset();
        if (ended_) return;
        grace_.expires_after(std::chrono::seconds(graceSeconds));
        grace_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
            // The timer may expire just before attach cancels it, leaving this handler queued with
            // no error. The check of attached() keeps a browser that came back in that moment from
            // losing its program.
            if (!ec && !self->attached()) self->hangUp();
        });
    }

    void type(std::string_view keys) {
        if (ended_ || hungUp_) return;
        // Keys that would pass the limit are dropped as a whole message, not cut. With 65,000
        // bytes waiting, 600 more would make 65,600, over 65,536, so none of the 600 is taken.
        if (input_.size() + keys.size() > kMaxQueuedInput) return;
        const bool idle = input_.empty();
        input_.append(keys);
        if (idle) writeMore();
    }

    // SIGHUP, as a terminal's hang-up gives it: the form keeps its typing beside the data file.
    void hangUp() {
        if (ended_ || hungUp_) return;
        // From here on type ignores keys, and a second call sends no second signal.
        hungUp_ = true;
        // The process is collected in reap, which runs after ended_ is set, so past the check
        // above pid_ has not been given up by this object.
        kill(pid_, SIGHUP);
        // The program has the hang-up; the one that will not end is stopped.
        reaper_.expires_after(std::chrono::seconds(30));
        reaper_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
            // reaper_ has two uses: this 30-second limit, and the 100 ms polling in reap. When
            // finish comes first, reap's expires_after cancels this wait and ec is set, so no
            // SIGKILL is sent from here.
            if (!ec && !self->ended_) kill(self->pid_, SIGKILL);
        });
    }

    const ScreenModel& screen() const { return screen_; }

private:
    // Keeps one read outstanding for the life of the program. The handler's shared pointer keeps
    // the object alive even after programs_ has dropped it.
    void readMore() {
        master_.async_read_some(
            asio::buffer(readBuffer_),
            [self = shared_from_this()](const boost::system::error_code& ec, size_t n) {
                // On Linux, reading a pty master fails once the last descriptor of the slave side
                // is closed, so an error here is the usual sign that the program has ended.
                if (ec) {
                    self->finish();
                    return;
                }
                std::string_view bytes(self->readBuffer_.data(), n);
                // Fed whether or not a browser is attached, and before the bytes are sent on, so
                // that a repaint made at a later point includes them.
                self->screen_.feed(bytes);
                if (auto t = self->terminal_.lock()) {
                    // Copied, because the next read reuses readBuffer_ while the WebSocket may
                    // still be writing these bytes.
                    t->sendOutput(std::make_shared<const std::string>(bytes));
                }
                self->readMore();
            });
    }

    void writeMore() {
        asio::async_write(
            master_, asio::buffer(input_),
            [self = shared_from_this()](const boost::system::error_code& ec, size_t n) {
                if (ec) {
                    // A failed write just discards the waiting keys; ending the program is left to
                    // the read side, whose error calls finish.
                    self->input_.clear();
                    return;
                }
                self->input_.erase(0, n);
                if (!self->input_.empty()) self->writeMore();
            });
    }

    void finish();
    void reap();

    Server::Impl& server_;
    std::string user_;
    pid_t pid_;
    asio::posix::stream_descriptor master_;
    asio::steady_timer grace_, reaper_;
    ScreenModel screen_;
    // Weak, since a WebSocket session lives by its own pending handlers; the program must not keep
    // a closed one alive.
    std::weak_ptr<Terminal> terminal_;
    // One read gives at most 16 KiB, well under kMaxQueuedOutput, so an empty output queue has
    // room for it.
    std::array<char, 16384> readBuffer_{};
    std::string input_;
    bool ended_ = false, hungUp_ = false;
    int reapTries_ = 0;
};

// Holds the users, sessions and programs that the connections share. Its own handlers keep it
// alive through shared_from_this, but Program, HttpSession and WsSession hold a plain reference,
// so it has to outlive their use of it.
class Server::Impl : public std::enable_shared_from_this<Server::Impl> {
public:
    // settings_ must stay declared before sessions_, which reads the idle time from the member
    // after the parameter has been moved from. Once signals_ is built, SIGINT and SIGTERM no
    // longer end the process by themselves.
    Impl(asio::io_context& io, ServerSettings settings)
        : io_(io),
          settings_(std::move(settings)),
          sessions_(std::chrono::minutes(settings_.options.idleMinutes)),
          acceptor_(io),
          tick_(io),
          signals_(io, SIGINT, SIGTERM),
          pool_(2),
          tls_(asio::ssl::context::tls_server) {}

    bool start(std::string& error);
    void shutdown();
    // Asks the bound socket, so it tells the port the system picked if listenPort was 0. It throws
    // when the acceptor is not open, so call it after a successful start and before shutdown.
    unsigned short port() const { return acceptor_.local_endpoint().port(); }

    // For the connections.
    struct Request {
        http::request<http::string_body> message;
        std::string peer;  // the address to log
        // True when TLS ends in this server; pageOrigin can also find https from the proxy's
        // header.
        bool secure = false;
    };
    using Response = http::response<http::string_body>;
    void handle(Request request, std::function<void(Response)> reply);
    // The user a WebSocket upgrade may attach, or "" with the refusal to send.
    std::string admitTerminal(const Request& request, Response& refusal, std::string& token);
    void attachTerminal(const std::string& user, const std::shared_ptr<Terminal>& terminal);
    void detachTerminal(const std::string& user, const Terminal* terminal);
    void typed(const std::string& user, const std::string& token, std::string_view keys,
               const std::shared_ptr<Terminal>& terminal);
    void programEnded(const std::string& user, const Program* program);
    std::string repaintFor(const std::string& user) const;

    bool tls() const { return !settings_.options.tlsCert.empty(); }
    asio::ssl::context& tlsContext() { return tls_; }
    // Behind a proxy just loopback peers are accepted, because pageOrigin and login then believe
    // the X-Forwarded headers, which a direct client could fill in as it likes.
    bool trustedPeer(const tcp::endpoint& peer) const {
        return !settings_.options.behindProxy || peer.address().is_loopback();
    }
    bool behindProxy() const { return settings_.options.behindProxy; }

private:
    void accept();
    void onTick();
    void reloadUsers();
    Response page(const Request& r, http::status status, const std::string& body, const char* type);
    Response redirect(const Request& r, const std::string& where);
    Response plain(const Request& r, http::status status, const std::string& text);
    void login(Request request, std::function<void(Response)> reply);
    std::string pageOrigin(const Request& r, bool& secure) const;

    asio::io_context& io_;
    ServerSettings settings_;
    UsersFile users_;
    struct stat usersStat_ {};
    SessionTable sessions_;
    LoginThrottle throttle_;
    std::map<std::string, int> verifying_;      // logins being checked, by name
    std::map<std::string, std::string> files_;  // the page's files, by URL path
    std::string loginPage_, terminalPage_;
    std::unordered_map<std::string, std::shared_ptr<Program>> programs_;
    tcp::acceptor acceptor_;
    asio::steady_timer tick_;
    asio::signal_set signals_;
    asio::thread_pool pool_;  // password hashing, off the io thread
    asio::ssl::context tls_;
    bool stopping_ = false;
    friend class Program;
};

// Ends the program's side once the pty is gone: tells the browser, begins collecting the process
// and leaves the server's map. ended_ is set first, so detach, type and hangUp do nothing from
// here on.
void Program::finish() {
    if (ended_) return;
    ended_ = true;
    grace_.cancel();
    boost::system::error_code ignored;
    master_.close(ignored);
    if (auto t = terminal_.lock()) t->closeWith(kClosedEnded, "the package has ended");
    terminal_.reset();
    reap();
    // Comes last because it may stop the io_context when the server is stopping, and reap should
    // have had its first try by then.
    server_.programEnded(user_, this);
}

void Program::reap() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != 0) return;
    // Ended its terminal but not yet itself: look again shortly, and stop it after a while.
    if (++reapTries_ == 100) kill(pid_, SIGKILL);
    reaper_.expires_after(std::chrono::milliseconds(100));
    reaper_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
        // An aborted wait polls again as well, so a cancelled timer does not leave the child
        // uncollected.
        if (!ec || ec == asio::error::operation_aborted) self->reap();
    });
}

namespace {

// A WebSocket to the page, over a plain or a TLS stream.
template <class Stream>
class WsSession : public Terminal, public std::enable_shared_from_this<WsSession<Stream>> {
public:
    WsSession(Stream&& stream, Server::Impl& server, std::string user, std::string token)
        : ws_(std::move(stream)),
          server_(server),
          user_(std::move(user)),
          token_(std::move(token)) {}

    // Completes the upgrade with the request that HttpSession has already read from the stream,
    // then attaches to the user's program.
    void run(http::request<http::string_body> request) {
        // The stream still carries HttpSession's 60-second deadline, which would cut the terminal
        // off; the WebSocket layer's own timeouts, set next, take its place.
        beast::get_lowest_layer(ws_).expires_never();
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        // A longer message fails the read, which ends this terminal through gone.
        ws_.read_message_max(64 * 1024);
        ws_.async_accept(request, [self = this->shared_from_this()](beast::error_code ec) {
            if (ec) return;
            // Must precede attachTerminal: sendRepaint and doClose do nothing while open_ is
            // false, so the first screen or a refusal would be lost.
            self->open_ = true;
            self->server_.attachTerminal(self->user_, self);
            self->readMore();
        });
    }

    void sendOutput(std::shared_ptr<const std::string> bytes) override {
        if (!open_ || closing_) return;
        // With 250,000 bytes waiting, a 16,384-byte read would make 266,384, over the limit of
        // 262,144. The queue is then cut back, but the front item stays while it is being written,
        // because async_write still reads its bytes.
        if (queuedBytes_ + bytes->size() > kMaxQueuedOutput) {
            // Dropped for a repaint, sent once the write under way is done.
            while (queue_.size() > (writing_ ? 1u : 0u)) {
                queuedBytes_ -= queue_.back().bytes->size();
                queue_.pop_back();
            }
            needRepaint_ = true;
            return;
        }
        // A repaint is owed, and these bytes are already in the screen model it will be made from;
        // sending them as well would draw them twice.
        if (needRepaint_) return;
        push(std::move(bytes), false);
    }

    void sendRepaint(std::string bytes) override {
        if (!open_ || closing_) return;
        // This repaint shows the current screen, so one still owed is no longer needed.
        needRepaint_ = false;
        push(std::make_shared<const std::string>(std::move(bytes)), false);
    }

    // The first code and reason win. If a write is under way the close waits until writeMore finds
    // the queue empty, so output queued before the program ended still reaches the browser.
    void closeWith(uint16_t code, const std::string& reason) override {
        if (closing_) return;
        closing_ = true;
        closeCode_ = code;
        closeReason_ = reason;
        if (!writing_) doClose();
    }

    const std::string& token() const override { return token_; }

private:
    struct Item {
        std::shared_ptr<const std::string> bytes;
        // False sends a binary frame. A pty read can split a UTF-8 character, and a WebSocket text
        // message has to be valid UTF-8.
        bool text;
    };

    // Starts a write if none is running; otherwise the running write's handler reaches this item
    // in its turn. A Beast stream allows one async_write at a time, and writing_ keeps to that.
    void push(std::shared_ptr<const std::string> bytes, bool text) {
        queuedBytes_ += bytes->size();
        queue_.push_back({std::move(bytes), text});
        if (!writing_) writeMore();
    }

    // Sends the front item, or with an empty queue first settles an owed repaint and then a
    // waiting close.
    void writeMore() {
        if (queue_.empty()) {
            if (needRepaint_) {
                needRepaint_ = false;
                std::string repaint = server_.repaintFor(user_);
                // Empty when the program has already left the map; there is nothing left to draw,
                // and a waiting close goes ahead below.
                if (!repaint.empty()) {
                    // push calls writeMore again, this time with one item in the queue.
                    push(std::make_shared<const std::string>(std::move(repaint)), false);
                    return;
                }
            }
            if (closing_) doClose();
            return;
        }
        writing_ = true;
        ws_.binary(!queue_.front().text);
        // The buffer points into the string held by the front item, so the item is popped in the
        // handler and not before.
        ws_.async_write(asio::buffer(*queue_.front().bytes),
                        [self = this->shared_from_this()](beast::error_code ec, size_t) {
                            self->writing_ = false;
                            if (!self->queue_.empty()) {
                                self->queuedBytes_ -= self->queue_.front().bytes->size();
                                self->queue_.pop_front();
                            }
                            if (ec) {
                                self->gone();
                                return;
                            }
                            self->writeMore();
                        });
    }

    // Sends the close frame at most once. The reason has to stay short: a WebSocket close frame
    // has room for 123 bytes of it.
    void doClose() {
        if (closeSent_ || !open_) return;
        closeSent_ = true;
        ws_.async_close(
            websocket::close_reason(static_cast<websocket::close_code>(closeCode_), closeReason_),
            [self = this->shared_from_this()](beast::error_code) { self->gone(); });
    }

    void readMore() {
        ws_.async_read(in_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                self->gone();
                return;
            }
            const std::string keys = beast::buffers_to_string(self->in_.data());
            self->in_.consume(self->in_.size());
            // Keys read after a close was asked for are dropped, but reading goes on so that the
            // WebSocket's control frames are still handled.
            if (!self->closing_) self->server_.typed(self->user_, self->token_, keys, self);
            self->readMore();
        });
    }

    // Failed reads, failed writes and a finished close can each arrive here, so detached_ lets the
    // server be told just once.
    void gone() {
        if (detached_) return;
        detached_ = true;
        open_ = false;
        server_.detachTerminal(user_, this);
    }

    websocket::stream<Stream> ws_;
    Server::Impl& server_;
    std::string user_, token_;
    beast::flat_buffer in_;
    std::deque<Item> queue_;
    // The sum of the sizes in queue_, the item being written included; each push and pop must keep
    // it in step.
    size_t queuedBytes_ = 0;
    bool open_ = false, writing_ = false, closing_ = false, closeSent_ = false, detached_ = false;
    bool needRepaint_ = false;
    uint16_t closeCode_ = 1000;
    std::string closeReason_;
};

// One HTTP connection: requests in turn, until it closes or becomes the terminal's WebSocket.
template <class Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    HttpSession(Stream&& stream, Server::Impl& server, std::string peer, bool secure)
        : stream_(std::move(stream)), server_(server), peer_(std::move(peer)), secure_(secure) {}

    void run() { readMore(); }

private:
    void readMore() {
        // A Beast parser serves one message, so the next request needs a new one. buffer_ is kept,
        // since it may already hold the start of that request.
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        parser_->body_limit(8 * 1024);
        // Covers both the wait for a request and its reading, so an idle kept-alive connection
        // ends after 60 seconds.
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(60));
        http::async_read(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        if (ec) {
            close();
            return;
        }
        Server::Impl::Request request{parser_->release(), peer_, secure_};
        if (websocket::is_upgrade(request.message)) {
            Server::Impl::Response refusal;
            std::string token;
            const std::string user = server_.admitTerminal(request, refusal, token);
            if (user.empty()) {
                send(std::move(refusal));
                return;
            }
            // The stream moves to the WebSocket session, so this object must start nothing more on
            // it; it goes away with the handler now running.
            auto ws = std::make_shared<WsSession<Stream>>(std::move(stream_), server_, user, token);
            ws->run(std::move(request.message));
            return;
        }
        // The reply may come much later, as a login's does after hashing. No read is started until
        // it has been sent, which keeps requests and answers in order.
        server_.handle(std::move(request),
                       [self = this->shared_from_this()](Server::Impl::Response response) {
                           self->send(std::move(response));
                       });
    }

    void send(Server::Impl::Response response) {
        // async_write just refers to the message, so the handler shares ownership of it until the
        // write is done.
        auto message = std::make_shared<Server::Impl::Response>(std::move(response));
        http::async_write(stream_, *message,
                          [self = this->shared_from_this(), message](beast::error_code ec, size_t) {
                              // need_eof is true when the response ends the connection, as
                              // admitTerminal's refusal does with keep_alive(false).
                              if (ec || message->need_eof()) {
                                  self->close();
                                  return;
                              }
                              self->readMore();
                          });
    }

    void close() {
        beast::error_code ignored;
        // Shuts the sending side alone, so that what was already sent can still arrive; the socket
        // itself closes when the session is destroyed.
        beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    Stream stream_;
    Server::Impl& server_;
    std::string peer_;
    bool secure_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

}  // namespace

// Checks the options and loads users, pages and certificates before the socket is opened, so a
// false return, with the reason in error, leaves nothing listening. The Impl must already be owned
// by a shared_ptr, and the handlers started at the end run when the caller runs the io_context.
bool Server::Impl::start(std::string& error) {
    const Options& o = settings_.options;
    if (std::string why = listenRuleViolation(o); !why.empty()) {
        error = why;
        return false;
    }
    if (!loadUsersFile(settings_.usersFile, users_, error)) return false;
    stat(settings_.usersFile.c_str(), &usersStat_);
    if (users_.users.empty()) {
        error = settings_.usersFile + " names no user (add one with --add-user NAME --package DIR)";
        return false;
    }
    for (size_t i = 0; i < kPageFileCount; ++i) {
        std::string body;
        const std::string path = settings_.pageDir + "/" + kPageFiles[i].file;
        if (!readWhole(path, body)) {
            error = path + ": the page's file is missing (is the package installed whole?)";
            return false;
        }
        // Kept in memory from here on: a page file changed on disk is served after a restart.
        files_[kPageFiles[i].path] = std::move(body);
    }
    for (auto [name, target] :
         {std::pair{kLoginPage, &loginPage_}, {kTerminalPage, &terminalPage_}}) {
        const std::string path = settings_.pageDir + "/" + name;
        if (!readWhole(path, *target)) {
            error = path + ": the page's file is missing (is the package installed whole?)";
            return false;
        }
    }
    // login checks names it does not know against this hash, so the server does not start without
    // one.
    if (decoyHash().empty()) {
        error = "yescrypt is not available from the crypt library";
        return false;
    }
    if (tls()) {
        boost::system::error_code ec;
        // With these versions switched off, TLS 1.2 and newer remain.
        tls_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                         asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
        tls_.use_certificate_chain_file(o.tlsCert, ec);
        if (ec) {
            error = o.tlsCert + ": " + ec.message();
            return false;
        }
        tls_.use_private_key_file(o.tlsKey, asio::ssl::context::pem, ec);
        if (ec) {
            error = o.tlsKey + ": " + ec.message();
            return false;
        }
    }
    boost::system::error_code ec;
    // make_address reads numeric addresses and resolves no names. "localhost" therefore becomes
    // the IPv4 loopback here, and another host name is reported as an error.
    const auto address =
        asio::ip::make_address(o.listenHost == "localhost" ? "127.0.0.1" : o.listenHost, ec);
    if (ec) {
        error = o.listenHost + ": " + ec.message();
        return false;
    }
    const tcp::endpoint endpoint(address, o.listenPort);
    acceptor_.open(endpoint.protocol(), ec);
    // Steps after a failure are skipped, so ec keeps the first error for the message below.
    // reuse_address lets a restarted server bind while old connections are still in TIME_WAIT.
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + o.listenHost + ":" + std::to_string(o.listenPort) + ": " +
                ec.message();
        return false;
    }
    signals_.async_wait([self = shared_from_this()](const boost::system::error_code& e, int) {
        if (!e) self->shutdown();
    });
    accept();
    onTick();
    return true;
}

void Server::Impl::accept() {
    acceptor_.async_accept(
        [self = shared_from_this()](boost::system::error_code ec, tcp::socket socket) {
            if (ec) {
                // An error of one connection does not end the accepting; an aborted accept means
                // that shutdown has closed the acceptor.
                if (ec != asio::error::operation_aborted && !self->stopping_) self->accept();
                return;
            }
            boost::system::error_code e;
            const tcp::endpoint peer = socket.remote_endpoint(e);
            if (e || !self->trustedPeer(peer)) {
                // Behind a proxy only the proxy, on this machine, may talk to the server.
                socket.close(e);
                self->accept();
                return;
            }
            const std::string address = peer.address().to_string();
            // A key's echo is a few bytes: sent at once, not held back to join the next.
            socket.set_option(tcp::no_delay(true), e);
            if (self->tls()) {
                // Shared, because the handshake handler has to keep the stream alive until it can
                // be moved into an HttpSession.
                auto stream = std::make_shared<beast::ssl_stream<beast::tcp_stream>>(
                    beast::tcp_stream(std::move(socket)), self->tls_);
                beast::get_lowest_layer(*stream).expires_after(std::chrono::seconds(30));
                stream->async_handshake(
                    asio::ssl::stream_base::server, [self, stream, address](beast::error_code hec) {
                        if (hec) return;
                        std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(
                            std::move(*stream), *self, address, true)
                            ->run();
                    });
            } else {
                std::make_shared<HttpSession<beast::tcp_stream>>(
                    beast::tcp_stream(std::move(socket)), *self, address, false)
                    ->run();
            }
            // The next accept does not wait for the handshake, so a slow client holds up nobody
            // else.
            self->accept();
        });
}

void Server::Impl::onTick() {
    // Sessions idle past their time are forgotten, and their pages told so.
    const auto now = Clock::now();
    sessions_.expire(now);
    // closeWith finishes in later handlers, so programs_ does not change during this loop. The
    // program itself is not ended here: the closing page detaches from it, and its grace time
    // begins.
    for (auto& [user, program] : programs_) {
        if (auto t = program->attached()) {
            if (!sessions_.live(t->token(), now)) {
                t->closeWith(kClosedExpired, "the login has expired");
            }
        }
    }
    tick_.expires_after(std::chrono::seconds(30));
    tick_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
        if (!ec) self->onTick();
    });
}

std::string Server::Impl::repaintFor(const std::string& user) const {
    auto it = programs_.find(user);
    return it == programs_.end() ? "" : it->second->screen().repaint();
}

void Server::Impl::reloadUsers() {
    // The file is read again when it changed, so that --add-user and --remove-user take effect
    // without a restart; a file now refused keeps the users read before.
    struct stat st {};
    if (stat(settings_.usersFile.c_str(), &st) != 0) return;
    // The inode is compared too, which catches a file replaced by a rename even if its size and
    // time are the same.
    if (st.st_mtim.tv_sec == usersStat_.st_mtim.tv_sec &&
        st.st_mtim.tv_nsec == usersStat_.st_mtim.tv_nsec && st.st_ino == usersStat_.st_ino &&
        st.st_size == usersStat_.st_size) {
        return;
    }
    UsersFile fresh;
    std::string error;
    if (!loadUsersFile(settings_.usersFile, fresh, error)) {
        logLine("users file not read again: " + error);
        return;
    }
    // Set after a good load, so a refused file is tried again at the next login even if it has not
    // changed since.
    usersStat_ = st;
    for (const User& old : users_.users) {
        const User* now = fresh.find(old.name);
        // A user who was removed or whose hash changed loses the sessions already open; a change
        // of package or drives alone leaves them as they are.
        if (!now || now->hash != old.hash) sessions_.removeUser(old.name);
    }
    users_ = std::move(fresh);
}

// Finds the host and scheme the browser itself used, which sameOrigin compares with the Origin
// header and which decide how the cookie is made. Behind a proxy the Host header may name this
// server instead, so the forwarded host is preferred.
std::string Server::Impl::pageOrigin(const Request& r, bool& secure) const {
    secure = r.secure;
    std::string host(r.message[http::field::host]);
    if (behindProxy()) {
        // The header can turn secure on but not off.
        if (r.message["X-Forwarded-Proto"] == "https") secure = true;
        const auto forwardedHost = r.message["X-Forwarded-Host"];
        if (!forwardedHost.empty()) host = std::string(forwardedHost);
    }
    return host;
}

Server::Impl::Response Server::Impl::page(const Request& r, http::status status,
                                          const std::string& body, const char* type) {
    Response res{status, r.message.version()};
    res.set(http::field::server, "CASEWEB");
    res.set(http::field::content_type, type);
    res.set(http::field::cache_control, "no-store");
    res.set("X-Content-Type-Options", "nosniff");
    res.set("X-Frame-Options", "DENY");
    res.set("Referrer-Policy", "same-origin");  // "no-referrer" makes a form's Origin "null"
    // xterm.js sets its own styles; scripts come only from the page's own files.
    res.set("Content-Security-Policy",
            "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "connect-src 'self'; img-src 'self' data:; font-src 'self'; base-uri 'none'; "
            "form-action 'self'; frame-ancestors 'none'");
    res.keep_alive(r.message.keep_alive());
    res.body() = body;
    // Sets Content-Length from the body, so it has to come after the body is in place.
    res.prepare_payload();
    return res;
}

Server::Impl::Response Server::Impl::plain(const Request& r, http::status status,
                                           const std::string& text) {
    return page(r, status, text + "\n", "text/plain; charset=utf-8");
}

Server::Impl::Response Server::Impl::redirect(const Request& r, const std::string& where) {
    // 303 makes the browser follow a POST with a GET, so reloading the page it lands on does not
    // send the form again.
    Response res = page(r, http::status::see_other, "", "text/plain; charset=utf-8");
    res.set(http::field::location, where);
    return res;
}

// Every path must call reply once: HttpSession reads its next request after the reply has been
// sent, so a path without one would leave the connection waiting until it is dropped.
void Server::Impl::handle(Request request, std::function<void(Response)> reply) {
    const auto& m = request.message;
    const std::string target(m.target());
    const auto now = Clock::now();
    bool secure = false;
    const std::string host = pageOrigin(request, secure);
    const std::string token = cookieValue(sv(m[http::field::cookie]), kCookieName);

    if (target == "/login") {
        if (m.method() != http::verb::post)
            return reply(plain(request, http::status::method_not_allowed, "POST only"));
        login(std::move(request), std::move(reply));
        return;
    }
    if (target == "/logout") {
        if (m.method() != http::verb::post)
            return reply(plain(request, http::status::method_not_allowed, "POST only"));
        const auto origin = m[http::field::origin];
        // A missing Origin is refused here, while login lets it pass.
        if (origin.empty() || !sameOrigin(sv(origin), host, secure)) {
            return reply(plain(request, http::status::forbidden, "forbidden"));
        }
        // Neither the terminal nor the program is ended here; typed and onTick look the token up
        // and close the terminal when it is gone.
        sessions_.remove(token);
        Response res = redirect(request, "/");
        res.set(http::field::set_cookie, clearedCookie(secure));
        return reply(std::move(res));
    }
    if (m.method() != http::verb::get && m.method() != http::verb::head) {
        return reply(plain(request, http::status::method_not_allowed, "not allowed"));
    }
    // Only the page's own files, by their fixed names: nothing else of the disk is reachable.
    const std::string path = target.substr(0, target.find('?'));
    if (path == "/") {
        const bool loggedIn = sessions_.use(token, now).has_value();
        return reply(page(request, http::status::ok, loggedIn ? terminalPage_ : loginPage_,
                          "text/html; charset=utf-8"));
    }
    for (size_t i = 0; i < kPageFileCount; ++i) {
        if (path == kPageFiles[i].path) {
            Response res = page(request, http::status::ok, files_[path], kPageFiles[i].type);
            // Replaces the no-store that page has set.
            res.set(http::field::cache_control, "private, max-age=3600");
            return reply(std::move(res));
        }
    }
    reply(plain(request, http::status::not_found, "not found"));
}

// Runs in three steps: the checks here on the io thread, the slow hashing on pool_, and the
// verdict with its session and reply back on the io thread.
void Server::Impl::login(Request request, std::function<void(Response)> reply) {
    auto& m = request.message;
    bool secure = false;
    const std::string host = pageOrigin(request, secure);
    const auto origin = m[http::field::origin];
    // A browser names the page a login came from; another site's page may not log anyone in.
    if (!origin.empty() && !sameOrigin(sv(origin), host, secure)) {
        reply(plain(request, http::status::forbidden, "forbidden"));
        return;
    }
    std::string peer = request.peer;
    if (behindProxy()) {
        // The proxy adds the browser's address last.
        std::string forwarded(m["X-Forwarded-For"]);
        if (!forwarded.empty()) {
            const size_t comma = forwarded.rfind(',');
            // From "a, b" the part after the last comma is " b", and the next line strips the
            // blank to give "b". With no comma the whole value is taken.
            peer = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
            peer.erase(0, peer.find_first_not_of(' '));
        }
    }
    const std::string name = formField(m.body(), "user").value_or("");
    std::string password = formField(m.body(), "password").value_or("");
    // The form's values have been copied out by now, and the request lives on until the reply, so
    // the password is wiped from its body here.
    OPENSSL_cleanse(m.body().data(), m.body().size());
    // Comes before the lookup, so that a user just added can log in and one just removed cannot.
    reloadUsers();
    const auto now = Clock::now();
    const int pending = verifying_[name];
    if (name.empty() || name.size() > 64) {
        logLine("failed login from " + printable(peer) + ": no name");
        reply(redirect(request, "/?failed"));
        return;
    }
    // Logins still being hashed count as well: many sent at once would otherwise all get past
    // locked before the first failure is recorded.
    if (throttle_.locked(name, now) || pending >= LoginThrottle::kMaxFailures) {
        logLine("login of locked name " + printable(name) + " refused, from " + printable(peer));
        reply(redirect(request, "/?locked"));
        return;
    }
    const User* user = users_.find(name);
    // Copied, because a reload during the hashing replaces users_ and would leave the user pointer
    // dangling.
    std::string hash = user ? user->hash : decoyHash();
    ++verifying_[name];
    auto self = shared_from_this();
    // The reply needs the request's HTTP version and keep-alive choice, so the request is kept
    // until the hashing is done.
    auto shared = std::make_shared<Request>(std::move(request));
    asio::post(pool_, [self, shared, name, password = std::move(password), hash,
                       known = user != nullptr, peer, secure, reply = std::move(reply)]() mutable {
        const bool good = known && verifyPassword(password, hash);
        if (!known) verifyPassword(password, hash);  // the same time as a user's
        OPENSSL_cleanse(password.data(), password.size());
        // The throttle, the sessions and verifying_ have no locks, so the pool thread hands the
        // result back and touches none of them.
        asio::post(self->io_, [self, shared, name, good, peer, secure, reply = std::move(reply)] {
            if (--self->verifying_[name] == 0) self->verifying_.erase(name);
            const auto when = Clock::now();
            if (!good) {
                const bool nowLocked = self->throttle_.failure(name, when);
                logLine("failed login for " + printable(name) + " from " + printable(peer) +
                        (nowLocked ? "; the name is locked for 15 minutes" : ""));
                reply(self->redirect(*shared, nowLocked ? "/?locked" : "/?failed"));
                return;
            }
            // Other tries may have failed while this one was hashed and locked the name; the right
            // password does not get past that lock.
            if (self->throttle_.locked(name, when)) {
                reply(self->redirect(*shared, "/?locked"));
                return;
            }
            self->throttle_.success(name);
            const std::string token = self->sessions_.create(name, when);
            if (token.empty()) {
                reply(self->plain(*shared, http::status::service_unavailable,
                                  "no random token could be made"));
                return;
            }
            logLine(printable(name) + " logged in from " + printable(peer));
            Response res = self->redirect(*shared, "/");
            res.set(http::field::set_cookie, sessionCookie(token, secure));
            reply(std::move(res));
        });
    });
}

// Returns the user and sets token, or returns "" and fills refusal. Browsers send the cookie with
// a WebSocket opened by another site's page and name that page in Origin, so here, unlike in
// login, a missing Origin is refused.
std::string Server::Impl::admitTerminal(const Request& request, Response& refusal,
                                        std::string& token) {
    const auto& m = request.message;
    bool secure = false;
    const std::string host = pageOrigin(request, secure);
    token = cookieValue(sv(m[http::field::cookie]), kCookieName);
    const std::string target(m.target());
    std::optional<std::string> user;
    if (target == "/session" && !stopping_) {
        const auto origin = m[http::field::origin];
        if (!origin.empty() && sameOrigin(sv(origin), host, secure))
            user = sessions_.use(token, Clock::now());
    }
    if (!user) {
        refusal = plain(request, http::status::forbidden, "forbidden");
        // Makes HttpSession::send close the connection after the refusal.
        refusal.keep_alive(false);
        return "";
    }
    return *user;
}

// Gives the terminal the user's running program, or starts one if there is none or the last has
// ended. Failures are told by a close code, since the WebSocket is already open.
void Server::Impl::attachTerminal(const std::string& user,
                                  const std::shared_ptr<Terminal>& terminal) {
    auto it = programs_.find(user);
    if (it == programs_.end() || it->second->ended()) {
        const User* u = users_.find(user);
        if (!u) {
            terminal->closeWith(kClosedUnavailable, "no such user any more");
            return;
        }
        std::string error;
        const RunningProgram running = startProgram({u->package, u->drives}, error);
        if (running.pid < 0) {
            logLine("cannot start the package of " + printable(user) + ": " + error);
            terminal->closeWith(kClosedUnavailable, "the package could not be started");
            return;
        }
        auto program = std::make_shared<Program>(io_, *this, user, running);
        programs_[user] = program;
        // This just queues a read, whose handler runs later, so the attach below sends its repaint
        // ahead of the program's first output.
        program->start();
        it = programs_.find(user);
    }
    it->second->attach(terminal);
}

void Server::Impl::detachTerminal(const std::string& user, const Terminal* terminal) {
    auto it = programs_.find(user);
    if (it != programs_.end()) {
        // While stopping there is no grace: nobody can come back to the program.
        it->second->detach(terminal, stopping_ ? 0 : settings_.options.graceSeconds);
    }
}

void Server::Impl::typed(const std::string& user, const std::string& token, std::string_view keys,
                         const std::shared_ptr<Terminal>& terminal) {
    // The login is checked again for each message, so an open terminal does not outlast its
    // session.
    if (!sessions_.use(token, Clock::now())) {
        terminal->closeWith(kClosedExpired, "the login has expired");
        return;
    }
    auto it = programs_.find(user);
    // A terminal that was taken over may still deliver keys while it is closing; those are
    // ignored.
    if (it != programs_.end() && it->second->attached() == terminal) it->second->type(keys);
}

void Server::Impl::programEnded(const std::string& user, const Program* program) {
    auto it = programs_.find(user);
    // The pointer is compared as well as the name, so that a late call cannot erase a newer
    // program of the same user.
    if (it != programs_.end() && it->second.get() == program) {
        // Erased later: the program may still be reaping its process.
        auto keep = it->second;
        programs_.erase(it);
        // finish is still running inside this program; the posted handler holds a reference until
        // it has returned.
        asio::post(io_, [keep] {});
    }
    // The last program to end finishes what shutdown began.
    if (stopping_ && programs_.empty()) io_.stop();
}

// Stops taking connections and hangs up the programs. The io_context runs on until programEnded
// sees the map empty, or stops at once if no program runs; a second call does nothing.
void Server::Impl::shutdown() {
    if (stopping_) return;
    stopping_ = true;
    logLine("stopping: every program is hung up, which keeps its typing");
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    tick_.cancel();
    if (programs_.empty()) {
        io_.stop();
        return;
    }
    for (auto& [user, program] : programs_) {
        if (auto t = program->attached()) t->closeWith(kClosedEnded, "the server is stopping");
        // This signals the process and starts a timer; the map entry is removed later, when the
        // pty read fails, so the loop may go on over the map.
        program->hangUp();
    }
}

Server::Server(asio::io_context& io, ServerSettings settings)
    : impl_(std::make_shared<Impl>(io, std::move(settings))) {}
// Pending handlers share ownership of the Impl, so destroying the Server does not stop the work;
// shutdown does.
Server::~Server() = default;
bool Server::start(std::string& error) { return impl_->start(error); }
void Server::shutdown() { impl_->shutdown(); }
unsigned short Server::port() const { return impl_->port(); }

}  // namespace caseweb
