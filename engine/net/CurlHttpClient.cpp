/*
 * Runs HTTPS POST requests one at a time on a worker thread. The game thread queues jobs; the
 * worker performs each as a blocking transfer and hands the result to the task poster, so the
 * worker does not run call-backs itself. Shutdown aborts the running transfer, joins the worker
 * and posts one task that releases what was never delivered. The mutex guards the queue, the
 * dropped list and the stop flags, and is not held during a transfer.
 */
#include "net/CurlHttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <utility>

#include "base/Log.h"

namespace eng {
namespace {

// libcurl's global set-up is process-wide, so all clients share one call, made before a worker
// uses the library.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where the answer's bytes go, up to the cap.
struct BodySink {
    std::string* body;
    size_t cap;
    bool over = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    const size_t n = size * count;
    // Compared by subtraction because adding could overflow; the body never exceeds the cap, so
    // the difference cannot wrap. With a cap of 1000 and 900 bytes held, 100 more fit and 101
    // abort.
    if (n > sink->cap - sink->body->size()) {
        // Returning less than was handed over aborts the transfer.
        sink->over = true;
        return 0;
    }
    sink->body->append(data, n);
    return n;
}

bool isHttps(const std::string& url) {
    static constexpr char kScheme[] = "https://";
    if (url.size() < sizeof kScheme - 1) return false;
    for (size_t i = 0; i + 1 < sizeof kScheme; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

// Called by libcurl during a transfer; a non-zero answer aborts it, which is
// how shutdown cuts short a request in flight.
int checkAbort(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

}  // namespace

CurlHttpClient::CurlHttpClient(TaskPoster poster, Settings settings)
    : poster_(std::move(poster)), settings_(std::move(settings)) {
    if (!poster_) {
        ENG_LOGE("http: no task poster given; every request will be refused");
        // With both flags set and no worker started, send refuses at once and shutdown returns
        // early.
        shutDown_ = true;
        stopping_ = true;
        return;
    }
    initCurlOnce();
    // Started in the body, once the members that run() uses have been constructed.
    worker_ = std::thread([this] { run(); });
}

// The worker must be joined before the members go: it uses them, and destroying a joinable
// std::thread ends the process.
CurlHttpClient::~CurlHttpClient() { shutdown(); }

void CurlHttpClient::send(HttpRequest request) {
    auto delivery = std::make_shared<HttpDelivery>(std::move(request.callback), std::move(request.keepAlive));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!stopping_) {
            // The delivery is moved only on this accepted path, so the refusal below still has it
            // to release.
            queue_.push_back(Job{std::move(request.url), std::move(request.body), request.tag, std::move(delivery)});
            wake_.notify_one();
            return;
        }
    }
    ENG_LOGW("http %s: the client is shut down; request dropped", request.tag.c_str());
    // send runs on the game thread, so the handles may go right here.
    delivery->release();
}

void CurlHttpClient::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A second call, such as the destructor's after an explicit shutdown, does nothing.
        if (shutDown_) return;
        shutDown_ = true;
        stopping_ = true;
        // Makes checkAbort stop a transfer in progress, so the join below need not wait for the
        // full timeout.
        abort_ = true;
        wake_.notify_all();
    }
    // Joined without the lock, because the worker needs the mutex to see the stop and leave;
    // holding it here would deadlock.
    if (worker_.joinable()) worker_.join();
    std::vector<std::shared_ptr<HttpDelivery>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped = std::move(dropped_);
        // The interrupted request comes first, then those still queued in sending order.
        for (auto& job : queue_) dropped.push_back(std::move(job.delivery));
        queue_.clear();
    }
    if (!dropped.empty()) {
        ENG_LOGI("http: shut down with %zu request(s) undelivered", dropped.size());
        poster_(HttpDelivery::releaseTask(std::move(dropped)));
    }
}

void CurlHttpClient::run() {
    CURL* easy = curl_easy_init();
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is tested again on every wake-up, so a spurious one does no harm.
            // Stopping wins over waiting jobs, which stay queued for shutdown to collect.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResponse response = perform(easy, job);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Shutdown may have begun during the transfer; then even a complete answer is
            // discarded. If it begins just after this check, the answer is still posted, and
            // shutdown waits for that in its join.
            if (stopping_) {
                // Hand the game's half back instead of dropping it here.
                dropped_.push_back(std::move(job.delivery));
                break;
            }
        }
        poster_(HttpDelivery::deliveryTask(std::move(job.delivery), std::move(response)));
    }
    if (easy) curl_easy_cleanup(easy);
}

HttpResponse CurlHttpClient::perform(void* handle, const Job& job) {
    HttpResponse response;
    response.tag = job.tag;
    response.url = job.url;
    CURL* easy = static_cast<CURL*>(handle);
    // Without a handle each request still gets an answer, carrying an error, so its call-back is
    // not left waiting.
    if (!easy) {
        response.transferCode = CURLE_FAILED_INIT;
        response.error = "the transfer could not be set up";
        return response;
    }
    if (!isHttps(job.url)) {
        // Card numbers and the merchant's fields never travel in the clear.
        response.transferCode = HttpResponse::kUnsupportedProtocol;
        response.error = "only https addresses are allowed";
        ENG_LOGW("http %s: refused an address that is not https", job.tag.c_str());
        return response;
    }
    // Clears the previous job's options but keeps libcurl's open connections and caches, which is
    // why one handle serves every job.
    curl_easy_reset(easy);
    char errorText[CURL_ERROR_SIZE] = {0};
    BodySink sink{&response.body, settings_.maxBodyBytes};
    // An empty "Expect:" removes libcurl's 100-continue handshake; no other
    // header is added.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer, so the job must outlive the transfer. The explicit size
    // lets the body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // A redirect is not followed; a 302 comes back as an ordinary answer with that status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The peer check validates the certificate chain and the host check matches its name to the
    // address; neither covers the other.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
        // The configured file is the only trust anchor, not an addition to
        // the system's directory.
        curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    // The pin is a further condition on top of the certificate checks, not a replacement.
    if (!settings_.pinnedPublicKey.empty()) {
        curl_easy_setopt(easy, CURLOPT_PINNEDPUBLICKEY, settings_.pinnedPublicKey.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    // Keeps libcurl from using signals for timeouts, which suits a transfer off the main thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    // Refuses an answer whose announced length is over the cap before reading it; appendBody
    // covers one that announces none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
    // Despite its name, 0 switches progress calls on; without it checkAbort would never run.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &abort_);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // The handle outlives this call, while the header list and error buffer do not, so both are
    // detached before they go.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);

    response.status = status;
    response.transferCode = static_cast<int>(code);
    // An overrun found by appendBody ends as a write error, and one found from the announced
    // length as a size error. Both become the same code for the game.
    if (sink.over || code == CURLE_FILESIZE_EXCEEDED) {
        response.body.clear();
        response.transferCode = HttpResponse::kAnswerTooLarge;
        response.error = "the answer is longer than the " + std::to_string(settings_.maxBodyBytes) + "-byte cap";
        ENG_LOGW("http %s: %s; dropped", job.tag.c_str(), response.error.c_str());
        return response;
    }
    // An HTTP error status is not a failed transfer: a 404 arrives with CURLE_OK, keeps its body
    // and is told apart by its status.
    if (code != CURLE_OK) {
        // A failed or cut-off transfer has no answer to offer: never hand on
        // part of a body.
        response.body.clear();
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return response;
}

}  // namespace eng
