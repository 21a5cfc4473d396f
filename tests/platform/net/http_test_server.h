// A tiny HTTP/1.1 server for the web client's tests: 127.0.0.1 on an ephemeral port, one thread,
// one connection at a time, canned answers per path. It stops when destroyed, and by itself after
// a bounded time or number of connections so a broken test can never leave it running.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace mb::test {

class HttpTestServer {
  public:
    struct Route {
        int status = 200;
        std::string body{};
        std::vector<std::string> headers{};  // extra header lines, without "\r\n"
        // Send only this many body bytes (Content-Length still announces all of it), then keep
        // the connection open without a word until the client leaves.
        size_t sendOnly = std::string::npos;
        bool hold = false;    // read the request, then never answer
        bool hangUp = false;  // read the request, then close without a word
    };

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    void Set(std::string path, Route route);
    std::string Url(std::string_view path) const;
    int Port() const { return port_; }

    int Connections() const { return connections_; }
    // Waits until `count` requests have been read in total; false on timeout.
    bool WaitForRequests(int count, std::chrono::milliseconds timeout);

  private:
    void Run();
    void Serve(int fd);
    void HoldUntilClientLeaves(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable seen_;
    std::map<std::string, Route> routes_;  // guarded by mutex_
    int requests_ = 0;                     // guarded by mutex_
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// A free port on 127.0.0.1 with nothing listening: bound, then closed.
int ClosedLoopbackPort();

}  // namespace mb::test
