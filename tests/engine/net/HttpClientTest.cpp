/*
 * Drives HttpClient against a local TestHttpServer and pins what its callers rely on: when and on
 * which thread callbacks run, in what order replies come, how failures are reported, and what is
 * released at the end. A request goes out through send() or client().send(), and nothing reaches a
 * callback until the test calls dispatchPendingResponses, which pumpUntil does in a loop on the
 * test's own thread. Callbacks mostly store their response in the fixture's responses_, which
 * pumpResponses and only() watch. The client is a singleton, so the fixture destroys it before and
 * after each test, and settings such as time-outs do not carry over.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "TestHttpServer.h"
#include "engine/net/HttpClient.h"
#include "support/ClosedPort.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

using testsupport::closedPort;

class HttpClientTest : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without its server. The
    // client is destroyed before the objects are counted; otherwise one left by an earlier test
    // could be in the baseline and make the comparison in TearDown wrong.
    void SetUp() override {
        ASSERT_TRUE(server_.started());
        HttpClient::destroyInstance();
        objectsBefore_ = Object::liveObjects();
    }
    // The order matters. The observers go first, since they capture locals of a test body that has
    // already returned. Then the client drops whatever it holds, then the fixture drops its
    // responses, and only after that can the object count be back at its starting value.
    void TearDown() override {
        HttpClient::setRequestObserver(nullptr);
        HttpClient::setReplyObserver(nullptr);
        HttpClient::destroyInstance();
        responses_.clear();
        EXPECT_EQ(Object::liveObjects(), objectsBefore_) << "a request or response leaked";
    }

    // Looked up on each call, because several tests destroy the instance and a reference kept in
    // the fixture would dangle.
    HttpClient& client() { return *HttpClient::getInstance(); }

    // Sends a request whose response lands in responses_, checking the thread it arrives on.
    Ref<HttpRequest> send(const std::string& url,
                          HttpRequest::Method method = HttpRequest::Method::Get,
                          std::string_view body = {}) {
        auto request = make<HttpRequest>();
        request->setMethod(method);
        request->setUrl(url);
        request->setBody(body);
        // Holds a bare pointer to the fixture, which is sound because TearDown destroys the
        // client, and with it undelivered callbacks, before the fixture goes.
        request->setResponseCallback([this](HttpClient*, Ref<HttpResponse> response) {
            if (std::this_thread::get_id() != mainThread_) ++callbacksOffMainThread_;
            responses_.push_back(response);
        });
        client().send(request);
        return request;
    }

    // Pumps the main loop's dispatch until done() holds; bounded so a broken client fails.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            HttpClient::dispatchPendingResponses();
            // Checked after a dispatch and before the deadline, so a response that arrives in the
            // last moment still counts.
            if (done()) return true;
            auto left = deadline - std::chrono::steady_clock::now();
            if (left <= 0s) return false;
            // Sleeps until a response comes, but for 200 ms at most, so done() is looked at again
            // even when nothing arrives. With 50 ms left before the deadline it waits only those
            // 50 ms.
            client().waitForResponse(std::min<std::chrono::milliseconds>(
                std::chrono::duration_cast<std::chrono::milliseconds>(left), 200ms));
        }
    }
    // Waits for at least count responses, those already in responses_ included; a test that reuses
    // the fixture's list clears it first.
    bool pumpResponses(size_t count) {
        return pumpUntil([&] { return responses_.size() >= count; });
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a time-out
    // it returns null, so callers assert on the response before they use it.
    Ref<HttpResponse> only() {
        EXPECT_TRUE(pumpResponses(1));
        EXPECT_EQ(responses_.size(), 1u);
        return responses_.empty() ? nullptr : responses_[0];
    }

    TestHttpServer server_;
    // Taken when gtest constructs the fixture, on the thread that also runs the test body and
    // therefore the pumping.
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<Ref<HttpResponse>> responses_;
    int callbacksOffMainThread_ = 0;
    long objectsBefore_ = 0;
};

}  // namespace

TEST_F(HttpClientTest, GetDeliversTheBodyOnTheMainThread) {
    Ref<HttpRequest> request = send(server_.url("/hello"));
    // Set after sending on purpose: the response must refer to this very object, not to a copy
    // made by send(), so the late tag shows up below.
    request->setTag("greeting");

    Ref<HttpResponse> response = only();
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded()) << response->errorText();
    EXPECT_EQ(response->statusCode(), 200);
    EXPECT_EQ(response->bodyText(), "hello world");
    EXPECT_TRUE(response->errorText().empty());
    EXPECT_EQ(response->request().get(), request.get());
    EXPECT_EQ(response->request()->tag(), "greeting");
    EXPECT_EQ(callbacksOffMainThread_, 0);
}

TEST_F(HttpClientTest, CallbacksWaitForTheMainLoop) {
    send(server_.url("/hello"));
    // Reports that a response is ready without running its callback, which is what keeps
    // responses_ empty on the next line.
    ASSERT_TRUE(client().waitForResponse(10s));
    EXPECT_TRUE(responses_.empty()) << "delivered without dispatchPendingResponses";
    HttpClient::dispatchPendingResponses();
    EXPECT_EQ(responses_.size(), 1u);
}

TEST_F(HttpClientTest, PostBodyArrivesByteForByte) {
    const char raw[] = "package_name=a.b&os=android\0\r\n\xff%20+=&";  // a NUL inside
    // The length is given because the string constructor would otherwise stop at the inner NUL,
    // after "android". Subtracting 1 drops just the terminator that the compiler adds.
    const std::string body(raw, sizeof(raw) - 1);
    send(server_.url("/echo"), HttpRequest::Method::Post, body);

    Ref<HttpResponse> response = only();
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded()) << response->errorText();
    ASSERT_EQ(server_.receivedBodies().size(), 1u);
    EXPECT_EQ(server_.receivedBodies()[0], body);
    EXPECT_EQ(response->bodyText(), body);
}

TEST_F(HttpClientTest, RequestsRunAndAnswerInTheOrderSent) {
    for (const char* body : {"1", "2", "3"}) {
        send(server_.url("/echo"), HttpRequest::Method::Post, body);
    }
    ASSERT_TRUE(pumpResponses(3));
    // The bodies the server recorded show the order in which requests ran; the loop below shows
    // the order in which their answers were delivered.
    EXPECT_EQ(server_.receivedBodies(), (std::vector<std::string>{"1", "2", "3"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(responses_[i]->bodyText(), std::to_string(i + 1));
}

TEST_F(HttpClientTest, ErrorStatusesAreNotSucceededButKeepTheirCode) {
    for (int status : {404, 500, 302}) {
        // only() expects exactly one response and returns the first, so without this the pass for
        // 500 would be handed the 404 again.
        responses_.clear();
        // The comma operator finishes the send before only() starts to pump.
        Ref<HttpResponse> response =
            (send(server_.url("/status/" + std::to_string(status))), only());
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->succeeded()) << status;
        EXPECT_EQ(response->statusCode(), status);
        EXPECT_FALSE(response->errorText().empty()) << status;
    }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    send("http://127.0.0.1:" + std::to_string(closedPort()) + "/init");

    Ref<HttpResponse> response = only();
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded());
    // Zero means that no HTTP reply came at all, which tells this failure apart from an error
    // status such as 404.
    EXPECT_EQ(response->statusCode(), 0);
    EXPECT_FALSE(response->errorText().empty());
    EXPECT_TRUE(response->body().empty());
}

TEST_F(HttpClientTest, StalledServerFailsAfterTheReadTimeout) {
    // Well below the 10 s limit of pumpUntil, so it is the client that gives up and not the test.
    client().setReadTimeout(1s);
    send(server_.url("/stall"));

    Ref<HttpResponse> response = only();
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded());
    EXPECT_NE(response->errorText().find("timed out"), std::string::npos) << response->errorText();
    EXPECT_TRUE(response->body().empty());
}

// A request on a lane of its own is answered while another lane waits on a server that never
// answers, and its own time-out ends it without touching the client's.
TEST_F(HttpClientTest, LanesRunSideBySideAndARequestMayBringItsOwnTimeout) {
    // Longer than the 10 s that pumpResponses waits, so lane 0 cannot time out and be mistaken for
    // one of the three expected responses.
    client().setReadTimeout(30s);
    Ref<HttpRequest> stalled = send(server_.url("/stall"));  // lane 0
    // Lane 0 must be known to be stuck before the others are sent, or they might be answered
    // without ever running beside it.
    ASSERT_TRUE(server_.waitForStall(5s));
    for (int lane : {2, 99}) {  // a lane beyond the last runs on the last
        auto request = make<HttpRequest>();
        request->setUrl(server_.url("/stall"));
        request->setLane(lane);
        request->setTimeout(300ms);
        request->setResponseCallback(
            [this](HttpClient*, Ref<HttpResponse> response) { responses_.push_back(response); });
        client().send(request);
    }
    Ref<HttpRequest> fast = make<HttpRequest>();
    fast->setUrl(server_.url("/hello"));
    fast->setLane(1);
    fast->setResponseCallback(
        [this](HttpClient*, Ref<HttpResponse> response) { responses_.push_back(response); });
    client().send(fast);

    ASSERT_TRUE(pumpResponses(3)) << "lane 0's stalled request held up the others";
    // Lanes finish in no fixed order, so responses are told apart by their request and not by
    // their index.
    int timedOut = 0;
    for (const auto& response : responses_) {
        EXPECT_NE(response->request(), stalled) << "lane 0 waits for its server";
        if (response->request() == fast)
            EXPECT_TRUE(response->succeeded());
        else
            timedOut += response->errorText().find("timed out") != std::string::npos;
    }
    EXPECT_EQ(timedOut, 2);
    // Must come before the last pump: lane 0's own time-out of 30 s lies beyond the pump's limit,
    // so only the release lets the fourth response arrive in time.
    server_.releaseStalls();
    ASSERT_TRUE(pumpResponses(4));
}

// A reply check runs on the network thread and its answer fails the response; a reply that
// failed anyway is not checked.
TEST_F(HttpClientTest, AReplyCheckRunsOffTheMainThreadAndCanFailTheReply) {
    struct Case {
        const char* path;
        std::string answer;  // of the check
        bool succeeds;
        std::string errorText;
    };
    const Case cases[] = {
        {"/hello", "", true, ""},
        {"/hello", "not a picture", false, "not a picture"},
        {"/status/404", "never asked", false, "HTTP status 404"},
    };
    // Atomic because the checks count on a network thread while this thread reads the totals.
    std::atomic<int> checks{0}, checksOnMain{0};
    for (const Case& c : cases) {
        Ref<HttpRequest> request = make<HttpRequest>();
        request->setUrl(server_.url(c.path));
        request->setReplyCheck([&, answer = c.answer](const std::vector<char>&) {
            ++checks;
            if (std::this_thread::get_id() == mainThread_) ++checksOnMain;
            return answer;
        });
        request->setResponseCallback(
            [this](HttpClient*, Ref<HttpResponse> response) { responses_.push_back(response); });
        client().send(request);
    }
    ASSERT_TRUE(pumpResponses(3));
    // Index i fits both lists because the three requests share the default lane, which answers in
    // the order sent.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(responses_[i]->succeeded(), cases[i].succeeds) << i;
        EXPECT_NE(responses_[i]->errorText().find(cases[i].errorText), std::string::npos)
            << responses_[i]->errorText();
    }
    EXPECT_EQ(responses_[0]->bodyText(), "hello world");
    EXPECT_TRUE(responses_[1]->body().empty()) << "a refused body is not handed on";
    // Two of three: the 404 had failed already, so its check was not called.
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(checksOnMain, 0);
}

TEST_F(HttpClientTest, RepliesAreLimitedInSize) {
    struct Case {
        std::string path;
        bool succeeds;
    };
    // The limit is inclusive: 1024 bytes pass and 1025 fail. Without an announced length the size
    // shows only while the body arrives, so the chunked rows need the bytes to be counted.
    const Case cases[] = {
        {"/bytes/1024", true},    // exactly the limit, announced length
        {"/bytes/1025", false},   // announced length too large
        {"/chunked/1024", true},  // no announced length
        {"/chunked/4099", false},
    };
    client().setMaxReplyBytes(1024);
    for (const Case& c : cases) {
        responses_.clear();
        Ref<HttpResponse> response = (send(server_.url(c.path)), only());
        ASSERT_TRUE(response);
        EXPECT_EQ(response->succeeded(), c.succeeds) << c.path << ": " << response->errorText();
        if (c.succeeds) {
            EXPECT_EQ(response->body().size(), 1024u) << c.path;
        } else {
            // A reply over the limit hands on nothing, rather than its first 1024 bytes.
            EXPECT_TRUE(response->body().empty()) << c.path;
            EXPECT_NE(response->errorText().find("larger than 1024"), std::string::npos)
                << c.path << ": " << response->errorText();
        }
    }
}

// Picture URLs come from a server reply: they must not reach local files or other protocols.
TEST_F(HttpClientTest, OnlyHttpIsSpokenAndRedirectsKeepTheScheme) {
    struct Case {
        std::string url;
        bool succeeds;
    };
    const Case cases[] = {
        {server_.url("/redirect/same"), true},
        {server_.url("/redirect/file"), false},
        {"file:///etc/hostname", false},
        {"ftp://127.0.0.1:" + std::to_string(closedPort()) + "/", false},
        {"", false},
    };
    std::ifstream in("/etc/hostname");
    const std::string localFile((std::istreambuf_iterator<char>(in)), {});
    for (const Case& c : cases) {
        responses_.clear();
        // A refused URL must still produce a response; if it were dropped silently, only() would
        // run into its time limit.
        Ref<HttpResponse> response = (send(c.url), only());
        ASSERT_TRUE(response);
        EXPECT_EQ(response->succeeded(), c.succeeds) << c.url << ": " << response->errorText();
        if (c.succeeds) {
            EXPECT_EQ(response->bodyText(), "hello world");
        } else {
            EXPECT_NE(response->bodyText(), localFile) << c.url;
        }
    }
}

TEST_F(HttpClientTest, ObserversSeeRequestsWhenSentAndRepliesWhenDelivered) {
    std::vector<std::string> events;
    HttpClient::setRequestObserver([&](const HttpRequest& r) {
        events.push_back(std::string(r.methodName()) + " " + r.url() + " " +
                         std::string(r.body().begin(), r.body().end()));
    });
    HttpClient::setReplyObserver([&](const HttpResponse& r) {
        events.push_back("reply " + r.request()->url() + " " + std::to_string(r.statusCode()) +
                         " " + std::to_string(r.body().size()) + " " +
                         (r.succeeded() ? "ok" : "failed"));
        // The callback is what fills responses_, so an empty list here proves that the observer
        // runs first.
        events.push_back(responses_.empty() ? "before callback" : "after callback");
    });

    send(server_.url("/echo"), HttpRequest::Method::Post, "a=1");
    // Nothing has been dispatched yet, so the one event shows that the request observer runs
    // inside send().
    ASSERT_EQ(events.size(), 1u);
    ASSERT_TRUE(pumpResponses(1));

    EXPECT_EQ(events, (std::vector<std::string>{"POST " + server_.url("/echo") + " a=1",
                                                "reply " + server_.url("/echo") + " 200 3 ok",
                                                "before callback"}));
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    int remaining = 3;
    // Kept in a std::function so that the callback can call it by reference. remaining goes 3, 2,
    // 1, 0 and a new request follows at 2 and at 1, which makes three in all.
    std::function<void()> next = [&] {
        auto request = make<HttpRequest>();
        request->setUrl(server_.url("/hello"));
        request->setResponseCallback([&](HttpClient* client, Ref<HttpResponse> response) {
            EXPECT_EQ(client, HttpClient::getInstance());
            EXPECT_TRUE(response->succeeded());
            if (--remaining > 0) next();
        });
        client().send(request);
    };
    next();
    // These callbacks leave responses_ alone, so the pump watches the counter instead.
    EXPECT_TRUE(pumpUntil([&] { return remaining == 0; }));
}

TEST_F(HttpClientTest, DestroyingTheClientWithARequestInFlightDropsItsCallback) {
    send(server_.url("/stall"));
    send(server_.url("/hello"));  // still queued behind the stalled one
    ASSERT_TRUE(server_.waitForStall());

    HttpClient::destroyInstance();  // must neither wait for the stalled transfer nor crash
    // The server still holds the stalled request, which shows that destroyInstance returned before
    // that transfer was answered.
    EXPECT_EQ(server_.stallingNow(), 1) << "destroyInstance waited for the server";
    HttpClient::dispatchPendingResponses();
    server_.releaseStalls();

    EXPECT_TRUE(responses_.empty());
    // Compared before TearDown cleans up. The requests returned by send() were not kept, so
    // anything still alive would be held by the client.
    EXPECT_EQ(Object::liveObjects(), objectsBefore_) << "the client kept its requests";
}

TEST_F(HttpClientTest, CallbackMayDestroyTheClient) {
    int delivered = 0;
    // Two requests, so that one is still outstanding when the first callback destroys the client
    // that is delivering it.
    for (int i = 0; i < 2; ++i) {
        auto request = make<HttpRequest>();
        request->setUrl(server_.url("/hello"));
        request->setResponseCallback([&](HttpClient*, Ref<HttpResponse>) {
            ++delivered;
            HttpClient::destroyInstance();
        });
        client().send(request);
    }
    ASSERT_TRUE(pumpUntil([&] { return delivered > 0; }));
    // Gives the second response a chance to be delivered wrongly; the count must stay at 1.
    HttpClient::dispatchPendingResponses();
    EXPECT_EQ(delivered, 1);
}
