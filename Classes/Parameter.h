#pragma once
// The form body of every request the app sends: pairs in key order, then the os and the
// language word. A key that is already present keeps its first value.

#include <map>
#include <string>

class Parameter {
  public:
    void putData(const std::string& key, const std::string& value);
    void putData(const std::string& key, const char* value) { putData(key, std::string(value)); }
    void putData(const std::string& key, int value);
    void putData(const std::string& key, float value);
    void putData(const std::string& key, long value);
    void putData(const std::string& key, double value);

    std::string makeParameters() const;

    // Standard form encoding; letters, digits, '.', '_', '-' and '~' pass unchanged.
    static std::string percentEncode(const std::string& text);

  private:
    std::map<std::string, std::string> values_;
};
