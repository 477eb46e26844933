/*
 * Fills the shared game frame with a fixed card and no play of its own. createScene builds the
 * layer and calls init, which draws the card once from the game selected in Util and then sets up
 * the opening; directPlay marks the game as playing and hands over to the inherited gameBegin.
 */
#include "Classes/games/ComingSoonGame.h"

#include "Classes/Util.h"
#include "engine/actions/Ease.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
const char* const kFont = "common/font/brumel.ttf";
}

Ref<Scene> ComingSoonGame::createScene() {
    auto scene = Scene::create();
    auto layer = make<ComingSoonGame>();
    layer->init();
    scene->addChild(layer);
    return scene;
}

bool ComingSoonGame::init() {
    itemKind = 0;
    itemSlotCount = 0;
    if (!GameScene::init()) return false;
    addCard();
    initOpeningScene(nullptr);
    return true;
}

void ComingSoonGame::directPlay() {
    isPlaying = true;
    gameBegin();
}

// A sky-blue backdrop, the game's own menu button and a gently pulsing title.
void ComingSoonGame::addCard() {
    auto backdrop = LayerColor::create(Color4B{120, 200, 240, 255});
    addChild(backdrop, -1);

    const GAME_INFO& info = Util::getInstance()->gameInfo;
    int game = Util::getInstance()->gameIndex;
    // The first two games have plain numbers and the later ones a suffix: index 0 gives "1.png"
    // after the prefix, index 2 gives "3-1.png".
    std::string frame =
        info.gameButtonPrefix + std::to_string(game + 1) + (game < 2 ? "" : "-1") + ".png";
    // Without a prefix there is no frame name to look up, so the card shows just its texts.
    if (!info.gameButtonPrefix.empty()) {
        auto button = Sprite::createWithSpriteFrameName(frame);
        button->setPosition(visibleSize.width / 2, visibleSize.height / 2 + 90);
        addChild(button, 1);
    }

    auto title = Label::createWithTTF("Coming soon!", kFont, 64, {}, TextHAlign::Center);
    title->setTextColor({255, 255, 255, 255});
    title->enableOutline({73, 42, 21, 255}, 4);
    title->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 60);
    addChild(title, 1);
    // Both scales are absolute and the second ends where the first began, so the 1.6 s pulse
    // repeats without a jump or a drift in size.
    title->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(ScaleTo::create(0.8f, 1.08f)),
                         EaseSineInOut::create(ScaleTo::create(0.8f, 1.0f)))));

    auto hint = Label::createWithTTF("This game is on its way. Press pause to go back.", kFont, 26,
                                     {}, TextHAlign::Center);
    hint->setTextColor({255, 255, 255, 255});
    hint->enableOutline({73, 42, 21, 255}, 2);
    hint->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 130);
    addChild(hint, 1);
}
