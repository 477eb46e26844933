#pragma once
// Frame animations by name, shared between scenes.

#include <map>
#include <set>
#include <string>

#include "engine/assets/Animation.h"
#include "engine/base/Ref.h"

namespace engine {

class AnimationCache {
  public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    void addAnimation(Ref<Animation> animation, const std::string& name);  // replaces
    Animation* getAnimation(const std::string& name);  // missing: logged once, null
    void removeAnimation(const std::string& name);
    void removeAll();
    size_t animationCount() const { return animations_.size(); }

  private:
    std::map<std::string, Ref<Animation>> animations_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
