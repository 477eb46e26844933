#pragma once

#include "content/toolkit/Canvas.h"

namespace content {

// The menu's fixed pictures around the game buttons: the title and the two header pictures.
class MenuDecor {
  public:
    // The title picture is as wide as the window and is centred where the menu puts it; the logo
    // itself sits in the lower right, the corner the game buttons leave free.
    static constexpr int kTitleWidth = 1024;
    static constexpr int kTitleHeight = 372;

    static Canvas title();
    static Canvas adPanel();      // the board behind the two promotion buttons at the top left
    static Canvas setupButton();  // the settings gear at the top right
};

}  // namespace content
