#include "engine/net/HttpClient.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {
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

HttpClient::HttpClient(Key) : transport_(HttpTransport::create()) {}

// The transport goes first and takes what it still holds with it; inFlight_ then releases the
// requests here, on the main thread, and none of their callbacks runs.
HttpClient::~HttpClient() {
    transport_.reset();
}

void HttpClient::send(Ref<HttpRequest> request) {
    if (!request) return;
    if (registry().onRequest) registry().onRequest(*request);
    HttpTransfer transfer;
    transfer.post = request->method() == HttpRequest::Method::Post;
    transfer.url = request->url();
    transfer.body = request->body();
    transfer.headers = request->headers();
    transfer.connectTimeout = connectTimeout_;
    transfer.totalTimeout = request->timeout().count() > 0 ? request->timeout() : readTimeout_;
    transfer.maxReplyBytes = maxReplyBytes_;
    transfer.lane = std::clamp(request->lane(), 0, HttpTransport::kLanes - 1);
    transfer.check = request->replyCheck();
    const std::uint64_t id = nextTransferId_++;
    inFlight_[id] = std::move(request);
    transport_->start(id, std::move(transfer));
}

bool HttpClient::waitForResponse(std::chrono::milliseconds timeout) {
    return transport_->waitForFinished(timeout);
}

void HttpClient::deliver(HttpTransport::Finished finished) {
    auto it = inFlight_.find(finished.id);
    if (it == inFlight_.end()) return;
    Ref<HttpRequest> request = std::move(it->second);
    inFlight_.erase(it);
    if (!finished.result.succeeded) {
        log("HttpClient: %s %s failed: %s", request->methodName(), request->url().c_str(),
            finished.result.errorText.c_str());
    }
    auto response = make<HttpResponse>(request, std::move(finished.result));
    if (registry().onReply) registry().onReply(*response);
    // A copy: the callback may replace the request's callback while it runs.
    if (HttpRequest::Callback callback = request->responseCallback()) callback(this, response);
}

void HttpClient::dispatchPendingResponses() {
    HttpClient* client = registry().instance.get();
    if (!client) return;
    for (HttpTransport::Finished& finished : client->transport_->takeFinished()) {
        // A callback may destroy the client (or destroy and make a new one): the rest of this
        // batch belonged to the old client and is dropped with it.
        if (registry().instance.get() != client) return;
        client->deliver(std::move(finished));
    }
}

}  // namespace engine
