// The browser's web client: emscripten_fetch downloads into memory. The browser calls back on the
// main thread between frames; those callbacks only file the finished transfer, and Poll() hands
// it to the game, so answers reach the game at a frame's start as on the desktop.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/net/web_client.h"

namespace mb {

namespace {

// Runs each GET as one browser download held in memory and turns its end into a WebResponse. A
// started request sits in inFlight_ under its fetch pointer until OnEnd or Poll takes it out;
// Finish then applies the shared rules and queues the answer in finished_. A request that cannot
// start goes straight to Finish, so its error also arrives through Poll. The maps and lists need
// no lock because requests, browser callbacks and Poll share the main thread.
class FetchWebClient final : public WebClient {
  public:
    explicit FetchWebClient(WebLimits limits) : limits_(limits) {}
    ~FetchWebClient() override {
        // Closing aborts a download in flight; the browser calls nothing back after it.
        for (auto& [fetch, request] : inFlight_) emscripten_fetch_close(fetch);
    }
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    void GetText(std::string url, Callback done) override {
        Start(std::move(url), false, std::move(done));
    }
    void GetPicture(std::string url, Callback done) override {
        Start(std::move(url), true, std::move(done));
    }

    void Poll() override {
        // Downloads that passed the limit are stopped here, outside the browser's callback.
        for (auto it = inFlight_.begin(); it != inFlight_.end();) {
            if (!it->second.transfer.overflow) {
                ++it;
                continue;
            }
            emscripten_fetch_close(it->first);
            Finish(std::move(it->second));
            it = inFlight_.erase(it);
        }
        // A callback may call GetText with a refused URL, which appends to finished_ at once.
        // Walking a local batch keeps the loop valid and leaves that answer for the next Poll.
        std::vector<Finished> batch = std::move(finished_);
        finished_.clear();
        for (Finished& f : batch)
            if (f.done) f.done(f.response);
    }

  private:
    struct Request {
        Transfer transfer;
        Callback done;
    };
    struct Finished {
        WebResponse response;
        Callback done;
    };

    void Start(std::string url, bool picture, Callback done) {
        // The url is copied, not moved, because the scheme check and the fetch call below still
        // read it.
        Request request{.transfer = {.url = url, .picture = picture}, .done = std::move(done)};
        if (!HasWebScheme(url)) {
            request.transfer.failure = "only http and https URLs are fetched";
            Finish(std::move(request));
            return;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(limits_.timeoutMs);
        attr.userData = this;
        // Success and error share one handler, which tells them apart by the HTTP status.
        attr.onsuccess = &FetchWebClient::OnEnd;
        attr.onerror = &FetchWebClient::OnEnd;
        attr.onprogress = &FetchWebClient::OnProgress;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
        if (!fetch) {
            request.transfer.failure = "could not start a web request";
            Finish(std::move(request));
            return;
        }
        inFlight_.emplace(fetch, std::move(request));
    }

    void Finish(Request request) {
        finished_.push_back(
            {ResponseOf(std::move(request.transfer), limits_), std::move(request.done)});
    }

    static void OnProgress(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchWebClient*>(fetch->userData);
        auto it = self->inFlight_.find(fetch);
        if (it == self->inFlight_.end()) return;
        // The announced total can exceed the limit before the bytes arrive; when it is 0, the
        // count received so far decides. With a limit of 1048576, an announced 5000000 is flagged
        // at the first progress event, while exactly 1048576 passes.
        const uint64_t seen =
            std::max<uint64_t>(fetch->totalBytes, fetch->dataOffset + fetch->numBytes);
        if (seen > self->limits_.maxBodyBytes) it->second.transfer.overflow = true;
    }

    static void OnEnd(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchWebClient*>(fetch->userData);
        auto it = self->inFlight_.find(fetch);
        if (it != self->inFlight_.end()) {
            Transfer& t = it->second.transfer;
            t.httpStatus = fetch->status;
            const size_t bytes = static_cast<size_t>(fetch->numBytes);
            // Checked again because a download can end before a progress event or a Poll has
            // caught its size.
            if (bytes > self->limits_.maxBodyBytes) {
                t.overflow = true;
                t.body.assign(fetch->data, self->limits_.maxBodyBytes);
            } else if (fetch->status == 0) {
                // No HTTP answer: refused, unreachable, blocked by the browser or out of time.
                t.failure = fetch->statusText[0] != '\0' ? fetch->statusText : "no answer";
            } else {
                // Error pages such as a 404 come here too; ResponseOf makes them a ProtocolError
                // and keeps this body.
                t.body.assign(fetch->data, bytes);
            }
            self->Finish(std::move(it->second));
            self->inFlight_.erase(it);
        }
        // Closing comes last because the body and status text are copied out of the fetch above.
        emscripten_fetch_close(fetch);
    }

    WebLimits limits_;
    std::unordered_map<emscripten_fetch_t*, Request> inFlight_;
    std::vector<Finished> finished_;
};

}  // namespace

// The curl client defines this same function, so a program links only one of the two.
std::unique_ptr<WebClient> MakeNetworkClient(WebLimits limits) {
    return std::make_unique<FetchWebClient>(limits);
}

}  // namespace mb
