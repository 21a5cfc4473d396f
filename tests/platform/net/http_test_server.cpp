/*
 * Answers HTTP requests on the loopback interface from a table of canned routes, including answers
 * that stall, stop halfway or never come. The constructor opens the socket and starts one thread,
 * which accepts a connection, serves a single request on it and closes it before taking the next.
 * Tests and that thread share the routes and the request counter under one mutex, and a condition
 * variable wakes a test waiting on the counter. Waits for input are cut into 20 ms polls so that
 * the stop flag is noticed soon.
 */
#include "http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace mb::test {

namespace {

// Bounds that keep the server from outliving a broken test.
constexpr auto MAX_LIFETIME = std::chrono::seconds(60);
// Counts accepted connections, whether or not they send a full request.
constexpr int MAX_CONNECTIONS = 200;
constexpr size_t MAX_REQUEST_BYTES = 16 * 1024;
constexpr auto READ_DEADLINE = std::chrono::seconds(5);
constexpr auto MAX_HOLD = std::chrono::seconds(30);

sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

int BoundPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    // Binding to port 0 lets the system choose, so the real port has to be read back. A result of
    // 0 means that failed.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // One call may take only part of the data, hence the loop. Without MSG_NOSIGNAL, writing
        // to a closed connection would raise SIGPIPE and could end the test process.
        const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;  // client gone (or send timeout hit)
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

HttpTestServer::HttpTestServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    const sockaddr_in addr = Loopback(0);
    if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(listenFd_, 16) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        close(listenFd_);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    port_ = BoundPort(listenFd_);
    // Started last, because the thread uses the listening socket at once.
    thread_ = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer() {
    // The order matters: the thread must have ended before the socket it polls is closed.
    stop_ = true;
    thread_.join();
    close(listenFd_);
}

void HttpTestServer::Set(std::string path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = std::move(route);
}

std::string HttpTestServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool HttpTestServer::WaitForRequests(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The count runs from the server's start and is never reset, so requests that came earlier
    // satisfy the wait at once.
    return seen_.wait_for(lock, timeout, [&] { return requests_ >= count; });
}

void HttpTestServer::Run() {
    const auto end = std::chrono::steady_clock::now() + MAX_LIFETIME;
    while (!stop_ && connections_ < MAX_CONNECTIONS && std::chrono::steady_clock::now() < end) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        ++connections_;
        timeval t{5, 0};
        // Limits how long one send can block when the client stops reading.
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof(t));
        Serve(fd);
        close(fd);
    }
}

void HttpTestServer::Serve(int fd) {
    // Read the request head; the client sends GETs only, so there is no body to wait for.
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + READ_DEADLINE;
    // The head may arrive in pieces, so the whole text is searched again after each read; the
    // blank line can be split between two.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (stop_ || request.size() > MAX_REQUEST_BYTES ||
            std::chrono::steady_clock::now() > deadline) {
            return;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char buffer[2048];
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t pathStart = request.find(' ');
    const size_t pathEnd = request.find(' ', pathStart + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, giving "/a". A query string stays part of
    // the lookup key.
    const std::string path = pathStart == std::string::npos || pathEnd == std::string::npos
                                 ? std::string()
                                 : request.substr(pathStart + 1, pathEnd - pathStart - 1);
    Route route;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            // Copied so that the lock is free during slow sends and holds, and Set can run
            // meanwhile.
            route = it->second;
        } else {
            route.status = 404;
            route.body = "no route " + path;
        }
    }
    seen_.notify_all();

    // Run closes the connection after each return, so returning is the hang-up.
    if (route.hangUp) return;
    if (route.hold) {
        HoldUntilClientLeaves(fd);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                       "\r\nContent-Length: " + std::to_string(route.body.size()) +
                       "\r\nConnection: close\r\n";
    for (const std::string& h : route.headers) head += h + "\r\n";
    head += "\r\n";
    if (!SendAll(fd, head)) return;
    // The default sendOnly is the largest size_t, so this branch is taken only when a route sets a
    // smaller limit.
    if (route.sendOnly < route.body.size()) {
        if (!SendAll(fd, std::string_view(route.body).substr(0, route.sendOnly))) return;
        HoldUntilClientLeaves(fd);
        return;
    }
    SendAll(fd, route.body);
}

// Holds up the whole server: no other connection is accepted until this returns.
void HttpTestServer::HoldUntilClientLeaves(int fd) {
    const auto end = std::chrono::steady_clock::now() + MAX_HOLD;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char buffer[256];
        if (recv(fd, buffer, sizeof(buffer), 0) <= 0) return;  // closed by the client
    }
}

int ClosedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in addr = Loopback(0);
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0) {
        // The socket never listens, and the port stays 0 if creating or binding it failed.
        port = BoundPort(fd);
    }
    if (fd >= 0) close(fd);
    return port;
}

}  // namespace mb::test
