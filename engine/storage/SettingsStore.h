#pragma once
// The app's stored settings: typed values by key, kept in memory and written to one JSON file
// in the writable directory by flush(). The file is read on first use. A flush replaces the
// file atomically, so a crash leaves the old or the new state; a damaged file is logged and
// read as empty. Asking for another type than the one stored converts: a bool is 1 or 0 and
// "true" or "false", numbers convert to each other, strings holding "true", "false" or a
// number convert to those. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
  public:
    using Value = std::variant<bool, int, float, double, std::string>;
    using Observer = std::function<void(const std::string& key, const std::string& value)>;

    static SettingsStore* getInstance();
    static void destroyInstance();  // drops what was not flushed; the next use reads the file

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key);

    bool flush();  // false (logged) when the file could not be written

    // Default: writable path + "settings.json", taken on first use.
    void setFilePath(const std::string& path);  // forgets the values in memory
    std::string getFilePath();

    void setObserver(Observer observer) { observer_ = std::move(observer); }  // every set
    void setFlushObserver(std::function<void()> observer) { flushObserver_ = std::move(observer); }

    static std::string toText(const Value& value);  // as the observer sees it

  private:
    void load();
    const Value* find(const std::string& key);
    void set(const std::string& key, Value value);

    std::map<std::string, Value> values_;
    std::string path_;
    bool loaded_ = false;
    Observer observer_;
    std::function<void()> flushObserver_;
};

}  // namespace engine
