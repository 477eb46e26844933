#pragma once
// Builds a JSON answer: rapidjson's writer with the few shorthands the server's answers use.
// Texts are made valid UTF-8 first, since stored fields hold whatever bytes a client sent.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

namespace server {

class JsonOut {
  public:
    rapidjson::Writer<rapidjson::StringBuffer>& writer() { return writer_; }
    void text(const std::string& value);
    void texts(const std::vector<std::string>& values);  // an array
    void textField(const char* key, const std::string& value);
    void intField(const char* key, long long value);
    std::string str() const { return {buffer_.GetString(), buffer_.GetSize()}; }

  private:
    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_{buffer_};
};

}  // namespace server
