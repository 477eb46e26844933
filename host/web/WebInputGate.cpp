#include "host/web/WebInputGate.h"

#include <utility>

namespace host {

void WebInputGate::close() {
    closed_ = true;
}

// The first waiting event runs now; the others keep their distance in frames from it.
void WebInputGate::open(long frame) {
    if (!closed_) return;
    closed_ = false;
    shift_ = held_.empty() ? 0 : frame - held_.front().frame;
    for (Held& held : held_)
        held.frame += shift_;
    advance(frame);
}

void WebInputGate::pass(long frame, Event event) {
    if (!isHolding()) {
        event();
        return;
    }
    held_.push_back({closed_ ? frame : frame + shift_, std::move(event)});
    advance(frame);
}

void WebInputGate::advance(long frame) {
    if (closed_) return;
    while (!held_.empty() && held_.front().frame <= frame) {
        Event event = std::move(held_.front().event);
        held_.pop_front();
        event();
    }
}

}  // namespace host
