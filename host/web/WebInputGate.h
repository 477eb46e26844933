#pragma once
// The page's input while the app may not act on it yet: while the games' content is still on
// its way, touches and back keys wait here in the order they came, each with the frame it came
// in. Once the content is in, they follow one another at the frames' spacing they came with, as
// if the app had seen them late; input that comes meanwhile queues behind them.

#include <deque>
#include <functional>

namespace host {

class WebInputGate {
  public:
    using Event = std::function<void()>;

    void close();                        // from now on input waits
    void open(long frame);               // the waiting input starts to follow, from this frame on
    void pass(long frame, Event event);  // runs it at once unless input waits
    void advance(long frame);            // runs the waiting input whose frame has come
    bool isHolding() const { return closed_ || !held_.empty(); }

  private:
    struct Held {
        long frame;
        Event event;
    };
    std::deque<Held> held_;
    bool closed_ = false;
    long shift_ = 0;  // frames between a waiting event's coming and its running
};

}  // namespace host
