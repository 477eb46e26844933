#include "engine/net/HttpClient.h"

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

HttpClient::HttpClient(Key) : worker_([this] { runWorker(); }) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    session_.cancel();
    jobQueued_.notify_all();
    worker_.join();
    // inFlight_ goes with the client: the requests are released here, on the main thread,
    // and none of their callbacks runs.
}

void HttpClient::send(Ref<HttpRequest> request) {
    if (!request) return;
    if (registry().onRequest) registry().onRequest(*request);
    Job job;
    job.id = nextJobId_++;
    job.transfer.post = request->method() == HttpRequest::Method::Post;
    job.transfer.url = request->url();
    job.transfer.body = request->body();
    job.transfer.headers = request->headers();
    job.transfer.connectTimeout = connectTimeout_;
    job.transfer.totalTimeout = readTimeout_;
    job.transfer.maxReplyBytes = maxReplyBytes_;
    inFlight_[job.id] = std::move(request);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    jobQueued_.notify_one();
}

bool HttpClient::nextJob(Job& job) {
    std::unique_lock lock(mutex_);
    jobQueued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return false;
    job = std::move(jobs_.front());
    jobs_.pop_front();
    return true;
}

void HttpClient::runWorker() {
    Job job;
    while (nextJob(job)) {
        HttpResult result = session_.perform(job.transfer);
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            done_.push_back({job.id, std::move(result)});
        }
        jobDone_.notify_all();
    }
}

bool HttpClient::waitForResponse(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return jobDone_.wait_for(lock, timeout, [this] { return !done_.empty(); });
}

std::vector<HttpClient::Done> HttpClient::takeDone() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

void HttpClient::deliver(Done done) {
    auto it = inFlight_.find(done.id);
    if (it == inFlight_.end()) return;
    Ref<HttpRequest> request = std::move(it->second);
    inFlight_.erase(it);
    if (!done.result.succeeded) {
        log("HttpClient: %s %s failed: %s", request->methodName(), request->url().c_str(),
            done.result.errorText.c_str());
    }
    auto response = make<HttpResponse>(request, std::move(done.result));
    if (registry().onReply) registry().onReply(*response);
    // A copy: the callback may replace the request's callback while it runs.
    if (HttpRequest::Callback callback = request->responseCallback()) callback(this, response);
}

void HttpClient::dispatchPendingResponses() {
    HttpClient* client = registry().instance.get();
    if (!client) return;
    for (Done& done : client->takeDone()) {
        // A callback may destroy the client (or destroy and make a new one): the rest of this
        // batch belonged to the old client and is dropped with it.
        if (registry().instance.get() != client) return;
        client->deliver(std::move(done));
    }
}

}  // namespace engine
