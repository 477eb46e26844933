#pragma once
// Sprite frames by name, mostly from plist sprite sheets. Loading a sheet that is loaded already
// does nothing; a frame name given by two sheets belongs to the later one.

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"

namespace engine {

struct SpriteSheet;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // The texture named in the sheet's metadata, looked up beside the plist.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The texture file given, looked up through the search paths.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // A sheet already in memory, under a key of the caller's choice.
    bool addSpriteFramesWithData(const std::string& xml, Ref<Texture2D> texture,
                                 const std::string& key);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    SpriteFrame* getSpriteFrameByName(const std::string& name);  // missing: logged once, null
    void addSpriteFrame(Ref<SpriteFrame> frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();        // all
    void removeUnusedSpriteFrames();  // those only the cache holds
    size_t frameCount() const { return frames_.size(); }

  private:
    struct Entry {
        Ref<SpriteFrame> frame;
        std::string sheet;  // key of the sheet that gave it, "" for frames added one by one
    };

    bool loadSheet(const std::string& plist, const std::string& textureFile, bool besidePlist);
    bool addSheet(const SpriteSheet& sheet, Ref<Texture2D> texture, const std::string& key);
    void forgetSheet(const std::string& key);

    std::map<std::string, Entry> frames_;
    std::set<std::string> loadedSheets_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
