#pragma once
// The main menu's layout and asset record, filled at launch and read by the menu.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct GAME_INFO {
    int gameCount = 0;
    std::string menuBackground;
    std::string menuOverlay;  // drawn only when not empty
    engine::Vec2 mainSkeletonPos;
    std::vector<engine::Vec2> sideSkeletonPos;
    std::vector<std::string> sideSkeletons;
    std::string mainSkeleton;
    std::string menuTitleImage;
    std::string gameButtonPrefix;
    std::string spineSoundPrefix;
    std::string mainDataName;  // sprite sheet name without ".plist" / ".png"
    int appType = 0;
};
