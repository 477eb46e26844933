#pragma once
// Told by an HTTP server of its connections and of every answer it sends, for the metrics.
// Called from the server's I/O threads.

#include <string>

namespace server {

class HttpObserver {
  public:
    virtual ~HttpObserver() = default;
    virtual void connectionOpened() = 0;
    virtual void connectionClosed() = 0;
    virtual void answered(const std::string& path, int status) = 0;
};

}  // namespace server
