// The server: HTTP (and TLS) with Boost.Beast on one io_context, the login, the page's own
// files by fixed names, and the terminal's WebSocket bridged to each user's program, which
// outlives a dropped connection for a grace period.
#pragma once

#include <boost/asio/io_context.hpp>
#include <memory>
#include <string>

#include "options.h"

namespace caseweb {

struct ServerSettings {
    Options options;
    std::string usersFile;  // resolved
    std::string pageDir;    // where the page's files are
};

class Server {
public:
    Server(boost::asio::io_context& io, ServerSettings settings);
    ~Server();
    // Reads the users file and the page, binds the address; false with one line in error.
    bool start(std::string& error);
    // Hangs up every program (each keeps its typing), then stops the io_context once they ended.
    void shutdown();
    // The port bound (useful with port 0).
    unsigned short port() const;

    class Impl;

private:
    std::shared_ptr<Impl> impl_;
};

// The page's files: the URL path each is served at and its file in the page directory.
struct PageFile {
    const char* path;
    const char* file;
    const char* type;
};
extern const PageFile kPageFiles[];
extern const size_t kPageFileCount;

}  // namespace caseweb
