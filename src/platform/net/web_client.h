// Web GET for text and pictures. Requests run off the main thread; every answer is handed back
// only from Poll(), which the engine calls once per frame on the main thread, so game code never
// sees a callback from another thread or from inside the call that made the request.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mb {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

struct WebResponse {
    WebResult result = WebResult::InProgress;
    long httpStatus = 0;  // 0 when no HTTP answer arrived
    std::string body{};   // text, or the picture's encoded bytes (decoded later by the renderer)
    std::string error{};  // empty on Success
    std::string url{};    // the URL that was asked for
    bool picture = false;
    int pictureWidth = 0;  // read from the picture's header on Success
    int pictureHeight = 0;
};

// Bounds on what a remote server may hand us.
struct WebLimits {
    size_t maxBodyBytes = 1 << 20;
    long timeoutMs = 10000;
    int maxPictureSide = 2048;
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Width and height from a PNG (IHDR) or baseline/progressive JPEG (SOF) header; nullopt when the
// bytes are neither or the header is cut short. Pixels are not looked at.
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

// Turns a Success picture response whose bytes are not a PNG/JPEG, or whose sides are zero or
// larger than maxSide, into a DataProcessingError; fills pictureWidth/Height otherwise.
// Both clients run downloaded pictures through this before handing them out.
void CheckPicture(WebResponse& response, int maxSide);

// Only http and https URLs are fetched, by every client.
bool HasWebScheme(std::string_view url);

// How one transfer ended, before the game's rules turn it into a response.
struct Transfer {
    std::string url{};
    bool picture = false;
    long httpStatus = 0;
    std::string body{};
    bool overflow = false;  // the body passed the size limit; the transfer was cut there
    std::string failure{};  // why no full answer came (connection, timeout), "" when it did
};

// The same rules for every client: an oversized body is a DataProcessingError, a broken transfer
// a ConnectionError (its half body dropped), HTTP >= 400 a ProtocolError keeping the server's
// page, and a picture is checked with CheckPicture.
WebResponse ResponseOf(Transfer transfer, const WebLimits& limits);

class WebClient {
  public:
    using Callback = std::function<void(const WebResponse&)>;

    virtual ~WebClient() = default;
    virtual void GetText(std::string url, Callback done) = 0;
    virtual void GetPicture(std::string url, Callback done) = 0;
    // Main thread, once per frame: runs the callbacks of requests that finished. A request made
    // from inside one of those callbacks is answered on a later Poll, never the current one.
    // A callback must not destroy the client it came from.
    virtual void Poll() = 0;
};

// The real client: libcurl on one worker thread, requests served one after another in order.
// Only http and https are fetched (redirects too). Destroying the client aborts the request in
// flight and drops every callback not yet run. The library is loaded at the first request; where
// it cannot be, every request ends in a ConnectionError that says so.
class CurlWebClient final : public WebClient {
  public:
    static constexpr const char* LIBRARY = "libcurl.so.4";  // Debian's libcurl4

    explicit CurlWebClient(WebLimits limits = {}, std::string library = LIBRARY);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void GetText(std::string url, Callback done) override;
    void GetPicture(std::string url, Callback done) override;
    void Poll() override;

  private:
    struct Worker;
    void Start(std::string url, bool picture, Callback done);

    std::unique_ptr<Worker> worker_;
    // Callbacks stay on the main thread: the worker only ever sees ids, so whatever a callback
    // captures is never copied or destroyed elsewhere.
    std::unordered_map<unsigned long, Callback> callbacks_;
    unsigned long nextId_ = 1;
};

// The client that really goes out to the network on this platform (libcurl on the desktop, the
// browser's fetch in a page).
std::unique_ptr<WebClient> MakeNetworkClient(WebLimits limits);

// Headless client for tests and the play-script driver: records what was asked and answers from
// canned responses, each on the Poll after the request.
class RecordingWebClient final : public WebClient {
  public:
    struct Request {
        std::string url;
        bool picture = false;
    };

    explicit RecordingWebClient(WebLimits limits = {}) : limits_(limits) {}

    // The answer for every later request of `url`; `url` and `picture` are filled in per request.
    // A Success answer to a picture request goes through CheckPicture like a real download, so
    // it needs real PNG/JPEG header bytes. Unknown URLs get a ConnectionError.
    void SetResponse(std::string url, WebResponse response);
    void ClearResponses() { responses_.clear(); }

    const std::vector<Request>& Requests() const { return requests_; }
    std::vector<std::string> RequestedUrls() const;
    size_t PendingCount() const { return pending_.size(); }

    void GetText(std::string url, Callback done) override;
    void GetPicture(std::string url, Callback done) override;
    void Poll() override;

  private:
    void Start(std::string url, bool picture, Callback done);

    struct Pending {
        WebResponse response;
        Callback done;
    };
    WebLimits limits_;
    std::unordered_map<std::string, WebResponse> responses_;
    std::vector<Request> requests_;
    std::vector<Pending> pending_;
};

}  // namespace mb
