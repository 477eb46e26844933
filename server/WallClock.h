#pragma once
// Milliseconds since the epoch on the wall clock: the time stamps the server shows and stores
// (report arrival, configuration load, the console's "updated").

#include <chrono>

namespace server {

inline long long wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace server
