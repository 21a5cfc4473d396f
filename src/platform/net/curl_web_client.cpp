// CurlWebClient: one worker thread runs libcurl's easy API over a queue of requests; finished
// responses wait in a list until the main thread's Poll() hands them to their callbacks. The
// worker loads libcurl at its first request, so neither start-up nor the main thread waits for it.
#include "platform/net/web_client.h"

#include "platform/net/curl_library.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace mb {

namespace {

constexpr const char* ALLOWED_PROTOCOLS = "http,https";
constexpr long MAX_REDIRECTS = 5;

// The body as it arrives, cut at the limit.
struct Download {
    Transfer* transfer = nullptr;
    size_t maxBytes = 0;
    const std::atomic<bool>* stopping = nullptr;
};

size_t OnBodyBytes(char* data, size_t size, size_t count, void* user) {
    auto* d = static_cast<Download*>(user);
    const size_t n = size * count;
    const size_t room = d->maxBytes - d->transfer->body.size();
    if (n > room) {
        // Keep what fits and stop the transfer now rather than reading the rest.
        d->transfer->body.append(data, room);
        d->transfer->overflow = true;
        return 0;
    }
    d->transfer->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero aborts the transfer; this is how the destructor stops a request in flight.
    return static_cast<Download*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

// --- Worker ---

struct CurlWebClient::Worker {
    struct Job {
        unsigned long id = 0;
        std::string url;
        bool picture = false;
    };
    struct Done {
        unsigned long id = 0;
        WebResponse response;
    };

    Worker(WebLimits l, std::string library) : limits(l), libraryName(std::move(library)) {}

    void Run();
    WebResponse Fetch(const CurlApi& api, CURL* curl, const Job& job);

    const WebLimits limits;
    const std::string libraryName;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;    // guarded by mutex
    std::vector<Done> done;  // guarded by mutex
    std::atomic<bool> stopping{false};
    std::thread thread;
};

void CurlWebClient::Worker::Run() {
    const CurlApi* api = nullptr;
    CURL* curl = nullptr;  // one handle for all requests keeps connections for reuse
    std::string failure;
    bool started = false;
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping.load() || !jobs.empty(); });
            if (stopping) break;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        if (!started) {
            started = true;
            api = LoadCurl(libraryName, failure);
            curl = api ? api->easyInit() : nullptr;
            if (api && !curl) failure = "could not start a web request";
        }
        WebResponse response;
        if (curl) {
            response = Fetch(*api, curl, job);
        } else {
            response.url = job.url;
            response.picture = job.picture;
            response.result = WebResult::ConnectionError;
            response.error = failure;
        }
        if (stopping) break;  // the client is going away; nobody is left to answer
        std::lock_guard lock(mutex);
        done.push_back({job.id, std::move(response)});
    }
    if (curl) api->easyCleanup(curl);
}

WebResponse CurlWebClient::Worker::Fetch(const CurlApi& api, CURL* curl, const Job& job) {
    Transfer transfer{.url = job.url, .picture = job.picture};
    Download download{
        .transfer = &transfer, .maxBytes = limits.maxBodyBytes, .stopping = &stopping};
    char errorText[CURL_ERROR_SIZE] = {};

    api.easyReset(curl);
    api.easySetopt(curl, CURLOPT_URL, job.url.c_str());
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // required with threads
    api.easySetopt(curl, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.timeoutMs);
    api.easySetopt(curl, CURLOPT_USERAGENT, "Meadowby");
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBodyBytes);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &download);
    api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easySetopt(curl, CURLOPT_XFERINFODATA, &download);
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = api.easyPerform(curl);
    long status = 0;
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, nullptr);  // errorText dies with this frame

    transfer.httpStatus = status;
    if (code != CURLE_OK && !transfer.overflow)
        transfer.failure = errorText[0] != '\0' ? errorText : api.easyStrerror(code);
    return ResponseOf(std::move(transfer), limits);
}

// --- Client ---

CurlWebClient::CurlWebClient(WebLimits limits, std::string library)
    : worker_(std::make_unique<Worker>(limits, std::move(library))) {
    worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

CurlWebClient::~CurlWebClient() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake.notify_all();
    // A transfer in flight sees `stopping` in its progress callback (curl calls it at least about
    // once a second even while waiting) and aborts; the time limit bounds the rest.
    worker_->thread.join();
}

void CurlWebClient::GetText(std::string url, Callback done) {
    Start(std::move(url), false, std::move(done));
}

void CurlWebClient::GetPicture(std::string url, Callback done) {
    Start(std::move(url), true, std::move(done));
}

void CurlWebClient::Start(std::string url, bool picture, Callback done) {
    const unsigned long id = nextId_++;
    callbacks_.emplace(id, std::move(done));
    if (!HasWebScheme(url)) {
        WebResponse response;
        response.result = WebResult::ConnectionError;
        response.error = "only http and https URLs are fetched";
        response.url = std::move(url);
        response.picture = picture;
        std::lock_guard lock(worker_->mutex);
        worker_->done.push_back({id, std::move(response)});
        return;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->jobs.push_back({id, std::move(url), picture});
    }
    worker_->wake.notify_one();
}

void CurlWebClient::Poll() {
    std::vector<Worker::Done> batch;
    {
        std::lock_guard lock(worker_->mutex);
        batch.swap(worker_->done);
    }
    for (Worker::Done& d : batch) {
        auto it = callbacks_.find(d.id);
        if (it == callbacks_.end()) continue;
        Callback done = std::move(it->second);
        callbacks_.erase(it);
        if (done) done(d.response);
    }
}

std::unique_ptr<WebClient> MakeNetworkClient(WebLimits limits) {
    return std::make_unique<CurlWebClient>(limits);
}

}  // namespace mb
