// The HTTP client of a build without a network transport: every request fails, on the main
// thread at the next dispatch, as an unreachable server would. No thread is started.

#include <memory>
#include <utility>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {
// The observers sit beside the client rather than inside it, so destroyInstance() leaves them set
// and a client created later reports to the same ones.
struct Registry {
    std::unique_ptr<HttpClient> instance;
    HttpClient::RequestObserver onRequest;
    HttpClient::ReplyObserver onReply;
};

Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

CurlSession::CurlSession() = default;
CurlSession::~CurlSession() = default;

HttpClient* HttpClient::getInstance() {
    if (!registry().instance) registry().instance = std::make_unique<HttpClient>(Key{});
    return registry().instance.get();
}

void HttpClient::destroyInstance() {
    registry().instance.reset();
}

void HttpClient::setRequestObserver(RequestObserver observer) {
    registry().onRequest = std::move(observer);
}

void HttpClient::setReplyObserver(ReplyObserver observer) {
    registry().onReply = std::move(observer);
}

HttpClient::HttpClient(Key) {}
HttpClient::~HttpClient() = default;

// A null request is dropped without any reply. Otherwise the failure is only queued here, so a
// response callback never runs inside send().
void HttpClient::send(Ref<HttpRequest> request) {
    if (!request) return;
    if (registry().onRequest) registry().onRequest(*request);
    const std::uint64_t id = nextJobId_++;
    inFlight_[id] = std::move(request);
    HttpResult failed;
    failed.errorText = "no network transport in this build";
    done_.push_back({id, std::move(failed)});
}

// The time-out is ignored because send() has already queued each failure; waiting could not bring
// another.
bool HttpClient::waitForResponse(std::chrono::milliseconds) {
    return !done_.empty();
}

// Leaves done_ empty, so a request sent from a callback joins the next dispatch instead of growing
// the list being walked.
std::vector<HttpClient::Done> HttpClient::takeDone() {
    return std::exchange(done_, {});
}

void HttpClient::deliver(Done done) {
    auto it = inFlight_.find(done.id);
    if (it == inFlight_.end()) return;
    // Taken out and erased before any callback runs, since a callback may call send(), which
    // changes inFlight_.
    Ref<HttpRequest> request = std::move(it->second);
    inFlight_.erase(it);
    log("HttpClient: %s %s failed: %s", request->methodName(), request->url().c_str(),
        done.result.errorText.c_str());
    auto response = make<HttpResponse>(request, std::move(done.result));
    if (registry().onReply) registry().onReply(*response);
    // Called through a copy, which survives if the request's callback is replaced meanwhile. It
    // comes last because the callback may destroy this client.
    if (HttpRequest::Callback callback = request->responseCallback()) callback(this, response);
}

void HttpClient::dispatchPendingResponses() {
    HttpClient* client = registry().instance.get();
    if (!client) return;
    for (Done& done : client->takeDone()) {
        // An earlier callback may have destroyed the client; the replies left in the list are then
        // dropped.
        if (registry().instance.get() != client) return;
        client->deliver(std::move(done));
    }
}

}  // namespace engine
