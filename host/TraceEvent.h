#pragma once
// One trace event: a type and named fields, written as one JSON object with "t" and "type".

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

class TraceEvent {
  public:
    explicit TraceEvent(std::string type) : type_(std::move(type)) {}

    TraceEvent& add(const char* key, std::string_view value);
    TraceEvent& add(const char* key, const char* value) {
        return add(key, std::string_view(value));
    }
    TraceEvent& add(const char* key, const std::string& value) {
        return add(key, std::string_view(value));
    }
    TraceEvent& add(const char* key, double value);
    TraceEvent& add(const char* key, int value) { return add(key, static_cast<long long>(value)); }
    TraceEvent& add(const char* key, long long value);
    TraceEvent& add(const char* key, bool value);

    const std::string& type() const { return type_; }
    std::string toJson(double t) const;  // one line, no newline

  private:
    using Value = std::variant<std::string, double, long long, bool>;
    std::string type_;
    std::vector<std::pair<std::string, Value>> fields_;
};

}  // namespace host
