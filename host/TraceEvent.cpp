/*
 * Collects named values in call order and turns them into one JSON object, with the time and the
 * type ahead of them. Each add returns the event itself, so calls can be chained. Text is
 * sanitised as it is added, so toJson can pass it on unchanged.
 */
#include "host/TraceEvent.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "engine/base/Utf8.h"

namespace host {

// Reply bodies and logs carry whatever bytes came: the trace stays valid UTF-8 JSON.
TraceEvent& TraceEvent::add(const char* key, std::string_view value) {
    fields_.emplace_back(key, engine::Utf8::sanitized(value));
    return *this;
}
TraceEvent& TraceEvent::add(const char* key, double value) {
    fields_.emplace_back(key, value);
    return *this;
}
TraceEvent& TraceEvent::add(const char* key, long long value) {
    fields_.emplace_back(key, value);
    return *this;
}
// A string literal would convert to bool before std::string_view, so this overload relies on the
// const char* one in the header to keep text as text.
TraceEvent& TraceEvent::add(const char* key, bool value) {
    fields_.emplace_back(key, value);
    return *this;
}

std::string TraceEvent::toJson(double t) const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("t");
    // Simulated time in whole milliseconds keeps the lines short and stable.
    w.Double(std::round(t * 1000.0) / 1000.0);
    w.Key("type");
    w.String(type_.c_str(), static_cast<rapidjson::SizeType>(type_.size()));
    for (const auto& [key, value] : fields_) {
        w.Key(key.c_str());
        if (auto s = std::get_if<std::string>(&value)) {
            w.String(s->c_str(), static_cast<rapidjson::SizeType>(s->size()));
        } else if (auto d = std::get_if<double>(&value)) {
            // JSON has no NaN or infinity, and the writer would put no value after the key; null
            // keeps the object well formed.
            if (std::isfinite(*d))
                w.Double(*d);
            else
                w.Null();
        } else if (auto i = std::get_if<long long>(&value)) {
            w.Int64(*i);
        } else {
            w.Bool(std::get<bool>(value));
        }
    }
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace host
