#pragma once
// The web's transport: the browser's fetch, without a thread. The transfers of a lane run one at
// a time in the page's event loop (between two frames), the lanes side by side; a finished one
// waits in the page until the main loop takes it. The whole transfer must end within the total
// time-out (the browser does not show the connect phase on its own); a reply over the maximum size
// is cut off as soon as its declared length or its bytes so far pass it; a redirect must keep the
// request's scheme. Destroying the transport aborts the transfer in flight and forgets the others.

#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/net/HttpTransport.h"

namespace engine {

class FetchTransport : public HttpTransport {
  public:
    FetchTransport();
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void start(std::uint64_t id, HttpTransfer transfer) override;
    std::vector<Finished> takeFinished() override;
    bool waitForFinished(std::chrono::milliseconds timeout) override;  // never blocks

  private:
    int session(int lane);  // opened on the lane's first transfer

    std::array<int, kLanes> sessions_{};
    // Reply checks by transfer id, run when the result is taken (there is no other thread).
    std::map<std::uint64_t, std::function<std::string(const std::vector<char>&)>>
        checks_;  // the page's record of each lane's transfers; 0: none
};

}  // namespace engine
