// CurlWebClient: one worker thread runs libcurl's easy API over a queue of requests; finished
// responses wait in a list until the main thread's Poll() hands them to their callbacks.
#include "platform/net/web_client.h"

#include <curl/curl.h>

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

void InitCurlOnce() {
    // Global init is not safe to race with other curl use, so it runs once before any worker.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

    explicit Worker(WebLimits l) : limits(l) {}

    void Run();
    WebResponse Fetch(CURL* curl, const Job& job);

    const WebLimits limits;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;    // guarded by mutex
    std::vector<Done> done;  // guarded by mutex
    std::atomic<bool> stopping{false};
    std::thread thread;
};

void CurlWebClient::Worker::Run() {
    CURL* curl = curl_easy_init();  // one handle for all requests keeps connections for reuse
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping.load() || !jobs.empty(); });
            if (stopping) break;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        WebResponse response;
        if (curl) {
            response = Fetch(curl, job);
        } else {
            response.url = job.url;
            response.picture = job.picture;
            response.result = WebResult::ConnectionError;
            response.error = "could not start a web request";
        }
        if (stopping) break;  // the client is going away; nobody is left to answer
        std::lock_guard lock(mutex);
        done.push_back({job.id, std::move(response)});
    }
    if (curl) curl_easy_cleanup(curl);
}

WebResponse CurlWebClient::Worker::Fetch(CURL* curl, const Job& job) {
    Transfer transfer{.url = job.url, .picture = job.picture};
    Download download{
        .transfer = &transfer, .maxBytes = limits.maxBodyBytes, .stopping = &stopping};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required with threads
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Meadowby");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBodyBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);  // errorText dies with this frame

    transfer.httpStatus = status;
    if (code != CURLE_OK && !transfer.overflow)
        transfer.failure = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    return ResponseOf(std::move(transfer), limits);
}

// --- Client ---

CurlWebClient::CurlWebClient(WebLimits limits) : worker_(std::make_unique<Worker>(limits)) {
    InitCurlOnce();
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
