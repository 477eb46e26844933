/*
 * Builds a small scene by hand and reacts to its button and to the back key. createScene wraps an
 * initialised layer in a scene; init adds the nodes, and onEnter starts the music and listens for
 * keys. Each tap raises one counter, which feeds both the log and the label on screen.
 */
#include "host/RunnerTestLayer.h"

#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

namespace host {

namespace {
constexpr const char* kFont = "myfont.ttf";

engine::Ref<engine::Label> makeLabel(const std::string& text, float size) {
    auto label = engine::Label::createWithTTF(text, kFont, size);
    label->enableOutline({40, 30, 90, 255}, 3);
    return label;
}
}  // namespace

engine::Ref<engine::Scene> RunnerTestLayer::createScene() {
    auto scene = engine::Scene::create();
    auto layer = engine::make<RunnerTestLayer>();
    layer->init();
    scene->addChild(layer);
    return scene;
}

bool RunnerTestLayer::init() {
    engine::Layer::init();
    // The z of -1 puts the background behind the children added without a z.
    addChild(engine::LayerColor::create({70, 150, 230, 255}), -1);

    auto picture = engine::Sprite::create("blingbling.png");
    picture->setPosition(512, 360);
    picture->setScale(3);
    // The names given to these nodes appear in a scene dump, where they tell the nodes apart.
    picture->setName("picture");
    addChild(picture);

    auto title = makeLabel("gamepack runner", 56);
    title->setPosition(512, 530);
    title->setName("title");
    addChild(title);

    auto counter = makeLabel("taps: 0", 40);
    counter->setPosition(512, 240);
    counter->setName("counter");
    // This plain pointer owns nothing. It relies on the label staying a child of the layer,
    // because onButton writes through it later.
    counter_ = counter.get();
    addChild(counter);

    auto button = engine::MenuItemLabel::create(makeLabel("Tap me", 48),
                                                [this](engine::Object*) { onButton(); });
    button->setPosition(kButtonCentre);
    button->setName("button");
    auto menu = engine::Menu::create(button);
    // With the menu at the origin, the button's position inside it equals its position in the
    // layer, so kButtonCentre is where a tap must land.
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void RunnerTestLayer::onEnter() {
    engine::Layer::onEnter();
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        // Acts on the release, so one press and release of the key ends the app once.
        if (key == engine::KeyCode::Back) onKeyBack();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
    engine::MusicEffectsPlayer::getInstance()->playBackgroundMusic("title.mp3", true);
}

void RunnerTestLayer::onButton() {
    // Counting comes first so that the log and the label show the same number, 1 for the first
    // tap.
    ++taps_;
    engine::logTagged("test", "button tapped " + std::to_string(taps_));
    engine::MusicEffectsPlayer::getInstance()->playEffect("sound/play0.mp3");
    counter_->setString("taps: " + std::to_string(taps_));
}

void RunnerTestLayer::onKeyBack() {
    engine::logTagged("test", "back key");
    engine::Application::exit(kBackExitCode);
}

}  // namespace host
