/*
 * Performs one blocking HTTP transfer per call: perform() sets up a new easy handle, drives it
 * through the session's multi handle and turns the outcome into an HttpResult. The multi interface
 * is used because its poll can be woken, which lets cancel() cut a wait short from another thread.
 * Reply bytes go straight into the result through appendReply(). Only the multi handle and the
 * cancelled flag outlast a transfer, and the flag is not cleared again.
 */
#include "engine/net/CurlSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace engine {

namespace {
constexpr int kPollMs = 1000;  // upper bound of one wait; cancel() wakes the poll earlier
constexpr long kMaxRedirects = 5;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Passed to curl as user data. The tooLarge flag lets perform() tell this limit from other write
// errors.
struct ReplySink {
    std::vector<char>* body;
    std::size_t maxBytes;
    bool tooLarge = false;
};

std::size_t appendReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<ReplySink*>(user);
    std::size_t bytes = size * count;
    // A reply of exactly maxBytes passes: with a limit of 10 and 8 bytes held, 2 more fit and 3
    // more abort.
    if (sink->body->size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

// The scheme a redirect may go to: the request's own ("http" when the URL names none).
std::string schemeOf(const std::string& url) {
    auto end = url.find("://");
    if (end == std::string::npos) return "http";
    std::string scheme = url.substr(0, end);
    // Schemes ignore case, so "HTTPS" must count as https here.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "https" ? "https" : "http";
}

HeaderList makeHeaders(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const auto& line : lines) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        // A failed append returns null and leaves the old list intact; assigning it directly would
        // lose the list and leak it.
        if (!grown) break;
        list = grown;
    }
    return HeaderList(list);
}

// Curl copies the string options but keeps the pointers to the sink, headers, error buffer and
// post body, so these must live until the transfer ends.
void configure(CURL* easy, const HttpTransfer& t, ReplySink& sink, curl_slist* headers,
               char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    // Keeps curl from using signals for time-outs, which do not mix with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // A request to http therefore does not follow a redirect to https either.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, schemeOf(t.url).c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.totalTimeout.count()));
    // Refuses early when the announced length is too large; appendReply catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (t.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // With the size given, the body may hold zero bytes and needs no terminator.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
}

std::string describeFailure(CURLcode code, const char* errorBuffer) {
    // The buffer starts zeroed and stays empty when curl has no detail to add; the general text
    // for the code then stands in.
    return errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
}
}  // namespace

CurlSession::CurlSession() {
    // The global set-up is per process, while sessions may be many and made on different threads.
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

CurlSession::~CurlSession() {
    curl_multi_cleanup(multi_);
}

void CurlSession::cancel() {
    // The flag goes first, so that the loop in perform() finds it set once the wakeup ends its
    // poll. A wakeup sent between two polls ends the next one.
    cancelled_ = true;
    curl_multi_wakeup(multi_);
}

HttpResult CurlSession::perform(const HttpTransfer& transfer) {
    HttpResult result;
    EasyHandle easy(curl_easy_init());
    if (!easy || !multi_) {
        result.errorText = "cannot create a transfer";
        return result;
    }
    ReplySink sink{&result.body, transfer.maxReplyBytes};
    HeaderList headers = makeHeaders(transfer.headers);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    configure(easy.get(), transfer, sink, headers.get(), errorBuffer);

    curl_multi_add_handle(multi_, easy.get());
    // Stands when the loop ends early and curl has queued no final message for this handle.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (running > 0 && !cancelled_) {
        if (curl_multi_perform(multi_, &running) != CURLM_OK) break;
        if (running > 0) curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
    }
    int queued = 0;
    // The multi interface reports a transfer's own result through this queue; the return value of
    // curl_multi_perform() covers just the multi handle.
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy.get()) {
            code = message->data.result;
        }
    }
    // The easy handle must leave the multi handle before its deleter runs at return.
    curl_multi_remove_handle(multi_, easy.get());
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &result.statusCode);

    // The order matters: a size abort reaches curl as a plain write error, so the flag is tested
    // before the code. A reply such as 404 fails too but keeps its status and body.
    if (cancelled_) {
        result.errorText = "cancelled";
    } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.body.clear();
        result.errorText = "reply larger than " + std::to_string(transfer.maxReplyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.errorText = describeFailure(code, errorBuffer);
    } else if (result.statusCode < 200 || result.statusCode > 299) {
        result.errorText = "HTTP status " + std::to_string(result.statusCode);
    } else {
        result.succeeded = true;
    }
    return result;
}

}  // namespace engine
