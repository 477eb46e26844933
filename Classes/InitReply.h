#pragma once
// Every value the init-data reply sets, as the menu and the popups read them; zero and empty
// until a reply has been read.

#include <string>

#include "Classes/PopupSchedule.h"

struct InitReply {
    // "status_info"
    int useBanner = 0, useInterstitial = 0;
    std::string serverLanguage;
    int latestVersionCode = 0, activeState = 0;
    int reviewPeriod = 0;
    // "youtube_info"
    std::string youtubeLink, youtubeImageUrl;
    // "more_info"
    int moreViewOrder = 0;
    std::string morePackage, moreAppleId, moreIconUrl;
    // "popup_list", "popup_period", "time"
    PopupSchedule popups;
};
