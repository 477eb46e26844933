/*
 * Turns atlas text into pages and regions, then loads the page images and works out texture
 * coordinates. createFromFile() reads the text and finds the folder; createFromText() does the
 * rest. There AtlasParser fills the atlas line by line and stops at the first error, the loader is
 * asked for a texture per page, and region rectangles are divided by their page's size. That size
 * may come from the texture, so loading has to precede the division. A parse error yields null,
 * while a missing image still leaves an atlas.
 */
#include "engine/spine/Atlas.h"

#include <charconv>
#include <optional>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Coordinates beyond this are certainly garbage and would lose precision as floats.
constexpr int kMaxCoordinate = 1 << 20;

// Carriage returns are stripped too, so files with Windows line ends read the same. A line of only
// blanks becomes empty, which readLine() takes as a page break.
std::string_view trim(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// "a, b" -> two integers within +-kMaxCoordinate; nullopt when malformed.
std::optional<std::pair<int, int>> parsePair(std::string_view value) {
    // Splits at the first comma, so "1, 2, 3" leaves "2, 3" as the second part, which fails the
    // end test below.
    size_t comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view parts[2] = {trim(value.substr(0, comma)), trim(value.substr(comma + 1))};
    int numbers[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const char* end = parts[i].data() + parts[i].size();
        auto [ptr, ec] = std::from_chars(parts[i].data(), end, numbers[i]);
        // from_chars stops at the first character it cannot use, so ptr must reach the end, or
        // "12px" would pass as 12.
        if (ec != std::errc() || ptr != end || parts[i].empty()) return std::nullopt;
        if (numbers[i] < -kMaxCoordinate || numbers[i] > kMaxCoordinate) return std::nullopt;
    }
    return std::make_pair(numbers[0], numbers[1]);
}

}  // namespace

// Reads atlas text line by line. A line without ':' names a page (at the start or after a
// blank line) or else a region; "key: value" lines belong to the page or region named last.
class AtlasParser {
  public:
    explicit AtlasParser(Atlas& atlas) : atlas_(atlas) {}

    bool parse(std::string_view text) {
        int lineNumber = 0;
        // error_ doubles as the stop flag: the first message ends the loop and gets its line
        // number, counted from 1.
        while (!text.empty() && error_.empty()) {
            size_t newline = text.find('\n');
            std::string_view line = text.substr(0, newline);
            text =
                newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
            ++lineNumber;
            readLine(trim(line));
            if (!error_.empty()) error_ += " (line " + std::to_string(lineNumber) + ")";
        }
        if (error_.empty() && atlas_.pages_.empty()) error_ = "no page";
        // Waits for the whole text, because a region's fields may come in any order.
        if (error_.empty()) checkRegions();
        return error_.empty();
    }

    const std::string& error() const { return error_; }

  private:
    // Tells a field given as 0 from one that was absent, which the region's zero defaults cannot.
    struct Seen {
        bool xy = false, size = false, orig = false;
    };

    void readLine(std::string_view line) {
        if (line.empty()) {
            // Only sets a flag, so several blank lines in a row, or one at the end of the text,
            // add no empty page.
            pageExpected_ = true;
            return;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            startEntry(line);
            return;
        }
        std::string_view key = trim(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        // A blank line closes the page before it, so a field has no owner until the next name
        // line.
        if (atlas_.pages_.empty() || pageExpected_) {
            error_ = "field '" + std::string(key) + "' outside a page";
        } else if (inRegion_) {
            readRegionField(key, value);
        } else {
            readPageField(key, value);
        }
    }

    void startEntry(std::string_view name) {
        if (pageExpected_) {
            atlas_.pages_.push_back(AtlasPage{std::string(name)});
            pageExpected_ = false;
            inRegion_ = false;
            return;
        }
        AtlasRegion region;
        region.name = std::string(name);
        // pageExpected_ starts out true, so the first name becomes a page and this index is at
        // least 0.
        region.page = static_cast<int>(atlas_.pages_.size()) - 1;
        atlas_.regions_.push_back(std::move(region));
        // Grows in step with regions_, since checkRegions() pairs the two by index.
        seen_.push_back({});
        inRegion_ = true;
    }

    void readPageField(std::string_view key, std::string_view value) {
        if (key != "size") return;  // format, filter, repeat: the renderer decides those
        auto size = parsePair(value);
        if (!size || size->first < 0 || size->second < 0) {
            error_ = "bad page size '" + std::string(value) + "'";
            return;
        }
        // Without a size line both stay 0, and createFromText() then takes the texture's size.
        atlas_.pages_.back().width = size->first;
        atlas_.pages_.back().height = size->second;
    }

    void readRegionField(std::string_view key, std::string_view value) {
        AtlasRegion& region = atlas_.regions_.back();
        Seen& seen = seen_.back();
        if (key == "rotate") {
            if (value == "true" || value == "90") {
                region.rotated = true;
            } else if (value == "false" || value == "0") {
                region.rotated = false;
            } else {
                error_ = "bad rotate '" + std::string(value) + "'";
            }
            return;
        }
        if (key == "index") {
            int index = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            if (ec != std::errc() || ptr != value.data() + value.size()) {
                error_ = "bad index '" + std::string(value) + "'";
            }
            region.index = index;
            return;
        }
        // The pair fields share one parse: the key picks where the two numbers go, and only an
        // offset may be negative.
        int* target[2] = {nullptr, nullptr};
        bool allowNegative = false;
        if (key == "xy") {
            target[0] = &region.x, target[1] = &region.y, seen.xy = true;
        } else if (key == "size") {
            target[0] = &region.width, target[1] = &region.height, seen.size = true;
        } else if (key == "orig") {
            target[0] = &region.originalWidth, target[1] = &region.originalHeight;
            seen.orig = true;
        } else if (key == "offset") {
            target[0] = &region.offsetX, target[1] = &region.offsetY, allowNegative = true;
        } else {
            // Leaves before parsePair(), so an unknown field holding words or four numbers does
            // not fail the load.
            return;  // newer fields we do not use
        }
        auto pair = parsePair(value);
        if (!pair || (!allowNegative && (pair->first < 0 || pair->second < 0))) {
            error_ = "bad " + std::string(key) + " '" + std::string(value) + "' of region '" +
                     region.name + "'";
            return;
        }
        *target[0] = pair->first;
        *target[1] = pair->second;
    }

    void checkRegions() {
        for (size_t i = 0; i < atlas_.regions_.size() && error_.empty(); ++i) {
            AtlasRegion& region = atlas_.regions_[i];
            if (!seen_[i].xy || !seen_[i].size) {
                error_ = "region '" + region.name + "' lacks xy or size";
            } else if (!seen_[i].orig || region.originalWidth == 0 || region.originalHeight == 0) {
                // The packed size stands in for a missing or zero original, so code that divides
                // by the original size gets a usable value whenever the packed size is nonzero.
                region.originalWidth = region.width;
                region.originalHeight = region.height;
            }
        }
    }

    Atlas& atlas_;
    std::vector<Seen> seen_;  // per region
    bool pageExpected_ = true;
    bool inRegion_ = false;
    std::string error_;
};

Ref<Atlas> Atlas::createFromFile(const std::string& path, TextureLoader loader) {
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    // An empty file and an unreadable one look alike here, and both fail.
    if (text.empty()) {
        log("Atlas: cannot read '%s'", path.c_str());
        return nullptr;
    }
    size_t slash = path.rfind('/');
    // Keeps the slash: "a/b/x.atlas" gives "a/b/" and a bare file name gives "", so page names can
    // be appended directly.
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return createFromText(text, directory, std::move(loader), path);
}

Ref<Atlas> Atlas::createFromText(std::string_view text, const std::string& directory,
                                 TextureLoader loader, const std::string& nameForLog) {
    Ref<Atlas> atlas = make<Atlas>();
    AtlasParser parser(*atlas);
    // A failed parse may have filled part of the atlas; returning null discards it.
    if (!parser.parse(text)) {
        log("Atlas: cannot parse '%s': %s", nameForLog.c_str(), parser.error().c_str());
        return nullptr;
    }
    if (!loader) loader = &Atlas::loadThroughTextureCache;
    for (AtlasPage& page : atlas->pages_) {
        page.texture = loader(directory + page.name);
        if (!page.texture) {
            log("Atlas: page image '%s%s' of '%s' not loaded; its regions are not drawn",
                directory.c_str(), page.name.c_str(), nameForLog.c_str());
        } else if (page.width == 0 || page.height == 0) {
            // Only fills a gap: a declared size wins even if the image differs, because the
            // regions are measured in the declared page's pixels.
            page.width = page.texture->pixelsWide();
            page.height = page.texture->pixelsHigh();
        }
    }
    for (AtlasRegion& region : atlas->regions_) {
        const AtlasPage& page = atlas->pages_[region.page];
        // Neither the text nor a texture gave a size, so the coordinates stay 0 instead of being
        // divided by zero.
        if (page.width == 0 || page.height == 0) continue;
        // A rotated region swaps its sides on the page: 60 x 40 at (2, 2) covers 40 x 60, so on a
        // 256 x 128 page u2 is 42/256 and v2 is 62/128.
        int wide = region.rotated ? region.height : region.width;
        int high = region.rotated ? region.width : region.height;
        region.u = float(region.x) / float(page.width);
        region.v = float(region.y) / float(page.height);
        region.u2 = float(region.x + wide) / float(page.width);
        region.v2 = float(region.y + high) / float(page.height);
    }
    return atlas;
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    // A linear search in file order, so the first match wins when names repeat. The pointer leads
    // into regions_ and must not outlive the atlas.
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

Texture2D* Atlas::textureOf(const AtlasRegion& region) const {
    // AtlasRegion is a plain struct, so a caller can pass one with any page number. The returned
    // texture is borrowed from the page's Ref.
    if (region.page < 0 || region.page >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[region.page].texture.get();
}

Ref<Texture2D> Atlas::loadThroughTextureCache(const std::string& path) {
    return TextureCache::getInstance()->addImage(path);
}

}  // namespace engine
