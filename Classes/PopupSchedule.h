#pragma once
// When the menu shows which cross-promotion popup: the popups of the init reply, the period
// between two showings and the two times the settings store compares (Util::isTimeToShowPopup).

#include <vector>

#include "Classes/PopupInfo.h"

struct PopupSchedule {
    std::vector<PopupInfo> popupInfos;  // "popup_list", in view order
    int popupPeriod = 0;                // hours between two showings
    float serverTime = 0;               // "time" of the reply, in ms
    float popupSettingTime = 0;         // the first popup's "fix_date": a new list resets the index
};
