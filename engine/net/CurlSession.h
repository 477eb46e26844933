#pragma once
// Runs HTTP transfers with libcurl, one at a time, on the thread that calls perform().
// Only http and https are spoken, and a redirect must keep the request's scheme, so a URL
// from a server can never make the client read a local file or talk another protocol.

#include <atomic>

#include "engine/net/HttpResult.h"
#include "engine/net/HttpTransfer.h"

typedef void CURLM;

namespace engine {

class CurlSession {
  public:
    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    HttpResult perform(const HttpTransfer& transfer);  // blocks until done, failed or cancelled
    void cancel();  // any thread: ends the transfer in progress at once, and every later one

  private:
    CURLM* multi_ = nullptr;
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
