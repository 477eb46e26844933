#pragma once
// The outcome of one HttpRequest, handed to its callback on the main thread.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResult.h"

namespace engine {

class HttpResponse : public Object {
  public:
    HttpResponse(Ref<HttpRequest> request, HttpResult result)
        : request_(std::move(request)), result_(std::move(result)) {}

    bool succeeded() const { return result_.succeeded; }    // transfer OK and status 200..299
    long statusCode() const { return result_.statusCode; }  // kept for 404, 500 ...; 0 if none
    const std::vector<char>& body() const { return result_.body; }
    std::string bodyText() const { return {result_.body.begin(), result_.body.end()}; }
    const std::string& errorText() const { return result_.errorText; }
    const Ref<HttpRequest>& request() const { return request_; }

  private:
    Ref<HttpRequest> request_;
    HttpResult result_;
};

}  // namespace engine
