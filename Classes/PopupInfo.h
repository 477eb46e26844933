#pragma once
// One cross-promotion popup of the init-data reply.

#include <string>

struct PopupInfo {
    int viewOrder = 0;
    std::string package;
    std::string appleId;
    std::string imgText;
    std::string imgUrl;
    std::string img;
    float fixDate = 0;
};
