#pragma once
// Reader of the key/string tables: a "dict" element (at the top or inside a "plist" element)
// holding "key" elements, each followed by one value element of any name. A later duplicate
// key replaces the earlier value. A missing or broken file gives an empty table (logged).

#include <map>
#include <string>

class StringTable {
  public:
    using Map = std::map<std::string, std::string>;

    static Map load(const std::string& file);  // through the engine's search paths
    static Map parse(const std::string& xml);  // empty when the text is not such a table
};
