/*
 * Turns an XML table into a map in two steps: load fetches the text and parse walks the dict's
 * children in pairs, with helpers that find the dict and step over nodes that are not elements.
 */
#include "Classes/StringTable.h"

#include <pugixml.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace {
pugi::xml_node nextElement(pugi::xml_node node) {
    do {
        node = node.next_sibling();
    } while (node && node.type() != pugi::node_element);
    return node;
}

// The tables are written both bare and wrapped in a plist element.
pugi::xml_node findDict(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) == "dict") return root;
    return root.child("dict");
}
}  // namespace

StringTable::Map StringTable::load(const std::string& file) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (text.empty()) return {};
    return parse(text);
}

StringTable::Map StringTable::parse(const std::string& xml) {
    Map table;
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        engine::log("string table: broken XML (%s at %td)", result.description(), result.offset);
        return table;
    }
    pugi::xml_node dict = findDict(doc);
    for (pugi::xml_node key = dict.child("key"); key;) {
        pugi::xml_node value = nextElement(key);
        // A last key without a value ends the walk; the pairs read before it are kept.
        if (!value) break;
        table[key.text().as_string()] = value.text().as_string();
        // Pairs go by position: the element after a value is taken as the next key, whatever its
        // name.
        key = nextElement(value);
    }
    return table;
}
