#include "Classes/MainScene.h"

#include <string>

#include "Classes/MyMenuItem.h"
#include "Classes/Util.h"
#include "Classes/games/TestGame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TransitionFade.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

#if __has_include("Classes/games/GameJigsawPuzzle.h")
#include "Classes/games/GameJigsawPuzzle.h"
#define GAMEPACK_HAS_JIGSAW 1
#endif

using namespace engine;

namespace {
constexpr int kJigsawIndex = 5;
}

Ref<Scene> MainScene::createScene() {
    auto scene = Scene::create();
    auto layer = make<MainScene>();
    layer->init();
    scene->addChild(layer);
    return scene;
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    const GAME_INFO& info = Util::getInstance()->gameInfo;
    if (!info.menuBackground.empty()) {
        auto background = Sprite::create(info.menuBackground);
        background->setAnchorPoint({0, 0});
        addChild(background);
    }
    makeMenu();
    return true;
}

Vec2 MainScene::gameButtonPosition(int index, float winHeight) {
    static const float columns[] = {122, 316, 511, 707, 902};
    return {columns[index % 5], winHeight - (index < 5 ? 386.0f : 512.0f)};
}

void MainScene::makeMenu() {
    const GAME_INFO& info = Util::getInstance()->gameInfo;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(info.mainDataName + ".plist",
                                                             info.mainDataName + ".png");
    float height = Director::getInstance()->getWinSize().height;
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (int s = 0; s < info.gameCount; ++s) {
        std::string frame =
            info.gameButtonPrefix + std::to_string(s + 1) + (s < 2 ? "" : "-1") + ".png";
        auto button = MyMenuItem::create(frame, [this](Object* sender) { gameCallBack(sender); });
        button->setTag(s);
        button->setPosition(gameButtonPosition(s, height));
        menu->addChild(button);
    }
    addChild(menu, 2);
}

Ref<Scene> MainScene::createGameScene(int index) {
    if (index < 0 || index > 7) return nullptr;
#ifdef GAMEPACK_HAS_JIGSAW
    if (index == kJigsawIndex) return GameJigsawPuzzle::createScene();
#endif
    return TestGame::createScene();
}

void MainScene::gameCallBack(Object* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (launching_ || !button) return;
    launching_ = true;
    Util::getInstance()->gameIndex = button->getTag();
    if (Ref<Scene> game = createGameScene(button->getTag()))
        Director::getInstance()->replaceScene(TransitionFade::create(3.0f, game));
}

void MainScene::clickedButtonAtIndex(ToastBox* /*box*/, int /*index*/) {}
