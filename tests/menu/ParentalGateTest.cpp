// The parental gate before every way out of the app: each way out asks first, passing opens
// once and reports once, every other answer opens and reports nothing, a child's double tap
// opens one gate, each gate draws a new task, and the start-up reply's switch.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "Classes/popups/AdAppPopup.h"
#include "Classes/popups/OptionPopup.h"
#include "Classes/popups/ParentalGate.h"
#include "Classes/popups/PrivacyPopupScene.h"
#include "MenuFixture.h"
#include "engine/net/HttpRequest.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

// Drives the menu and the consent scene up to a tap that leads out of the app, then answers the
// gate that appears. The reach helpers open a fresh scene and tap the way out. After that a test
// passes the gate or fails it, and compares what the recording host opened with the click reports
// caught as they were sent. Both records last for the whole test, so loops clear them with
// forgetOpened before each round. The answering tests let kSettleSeconds pass before touching a
// number, because a tap that comes sooner is ignored.
const ServerReply kGateOn{.time = 1000, .parentalGate = 1};  // no promotion due
const ServerReply kGateOnWithPromotion{.parentalGate = 1};

class ParentalGateTest : public MenuFixture {
  protected:
    // The base SetUp comes first: it creates the harness, the server and the host that the helpers
    // below read. It also leaves the gate switched off, so a test gets a gate only through a reply
    // or by setting the flag itself.
    void SetUp() override {
        MenuFixture::SetUp();
        // Every click report, when it is sent (the server's copy would come later).
        HttpClient::setRequestObserver([this](const HttpRequest& request) {
            // Only the end of the URL is compared, because the part before it is the test server's
            // own address. The body is copied into a string, so it can still be read once the
            // request is gone.
            if (request.url().ends_with("/rpc/mobile/advertise/click"))
                clicks.emplace_back(request.body().begin(), request.body().end());
        });
    }

    // Null when no gate is open. A closed gate is gone, so a pointer taken earlier must not be
    // used after the gate has been answered.
    ParentalGate* gate() { return h().first<ParentalGate>(); }
    size_t gateCount() { return h().findAll<ParentalGate>().size(); }
    // Grouped by kind (stores, then videos, then web pages), not in order of time. That is enough
    // here, since a test expects at most one opening between two calls of forgetOpened.
    std::vector<std::string> opened() {
        std::vector<std::string> all = host_->stores;
        all.insert(all.end(), host_->youtube.begin(), host_->youtube.end());
        all.insert(all.end(), host_->webViews.begin(), host_->webViews.end());
        return all;
    }
    void forgetOpened() {
        host_->stores.clear();
        host_->youtube.clear();
        host_->webViews.clear();
        clicks.clear();
    }

    Node* header(int tag) { return menu()->getHeaderMenu()->getChildByTag(tag); }
    // Gives the point instead of tapping it as tapNode does, so a test can press there, hold, move
    // and let go in separate steps.
    Vec2 centre(Node* node) {
        Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // With choices 4, 7, 2 and answer 7 this gives 1. An answer missing from the choices would
    // give kChoices, one past the last button; the drawing test below checks that this does not
    // happen.
    int answerIndex(ParentalGate* g) {
        const auto& choices = g->getChoices();
        return static_cast<int>(std::find(choices.begin(), choices.end(), g->getAnswer()) -
                                choices.begin());
    }
    Vec2 answer(ParentalGate* g) { return centre(g->getChoiceButton(answerIndex(g))); }
    // Takes the next button and wraps round at the end: answer at 1 gives 2, answer at 2 gives 0.
    // As the choices are distinct, that button never shows the answer.
    Vec2 wrongNumber(ParentalGate* g) {
        return centre(g->getChoiceButton((answerIndex(g) + 1) % ParentalGate::kChoices));
    }
    // The adult: reads, holds the named number until the bar is full, lets go.
    void passGate() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ParentalGate* g = gate();
        ASSERT_NE(g, nullptr);
        h().step(ParentalGate::kSettleSeconds);
        // The point is worked out once, before the press: letting go closes the gate, and the
        // button must not be asked for its place after that.
        Vec2 at = answer(g);
        h().down(0, at);
        h().step(ParentalGate::kHoldSeconds);
        h().up(0, at);
    }

    // The ways out, each reached from a fresh menu or consent scene.
    void reachPromotedApp() {
        openReadyMenu(kGateOn);
        tapNode(header(MainScene::kMoreAppTag));
    }
    void reachVideo() {
        openReadyMenu(kGateOn);
        tapNode(header(MainScene::kYoutubeTag));
    }
    void reachSettingsPrivacy() {
        openReadyMenu(kGateOn);
        // Two taps are needed: the first opens the options popup, and the privacy button sits in
        // that popup's own menu.
        tapNode(header(MainScene::kSettingsTag));
        auto* options = h().first<OptionPopup>();
        ASSERT_NE(options, nullptr);
        tapNode(options->getButtonMenu()->getChildByTag(OptionPopup::kPrivacyTag));
    }
    void reachPromotionStore() {
        openReadyMenu(kGateOnWithPromotion);
        // Steps just past the delay after which the promotion shows itself; the extra 0.1 s keeps
        // the check off the exact boundary.
        h().step(MainScene::kPromotionDelay + 0.1f);
        auto* popup = h().first<AdAppPopup>();
        ASSERT_NE(popup, nullptr);
        tapNode(popup->getButtonMenu()->getChildByTag(AdAppPopup::kStoreTag));
    }
    void reachConsentPage(int viewTag) {
        // The fixture's SetUp switched the gate off, and this path receives no reply that could
        // switch it on again.
        util().parentalGate = true;  // as at the first start: no reply has come yet
        h().run(PrivacyPopupScene::createScene());
        auto* scene = h().first<PrivacyPopupScene>();
        for (const auto& child : scene->getPanel()->getChildren())
            if (auto* items = dynamic_cast<Menu*>(child.get()))
                tapNode(items->getChildByTag(viewTag));
    }

    std::vector<std::string> clicks;  // bodies of the click reports sent
};

TEST_F(ParentalGateTest, EachWayOutAsksFirstAndOpensOnceWhenPassed) {
    const AppConfig& config = AppConfig::current();
    // The same app package can be reached from several places, so the report must say which: the
    // header button sends home=1, the promotion's store button home=0.
    const struct {
        const char* name;
        std::function<void()> reach;
        std::string opens;
        const char* click;  // what the one click report names; null: no report
    } ways[] = {
        {"promoted app", [this] { reachPromotedApp(); }, "com.promo.more",
         "click_package=com.promo.more&country=english&home=1&list=0"},
        {"video", [this] { reachVideo(); }, "https://video.example/kids", nullptr},
        {"settings' privacy page", [this] { reachSettingsPrivacy(); }, config.privacyUrlEnglish,
         nullptr},
        {"promotion's store", [this] { reachPromotionStore(); }, "com.promo.0",
         "click_package=com.promo.0&country=english&home=0&list=0"},
        {"consent's terms page", [this] { reachConsentPage(PrivacyPopupScene::kTermsViewTag); },
         config.termsUrlEnglish, nullptr},
        {"consent's privacy page", [this] { reachConsentPage(PrivacyPopupScene::kPrivacyViewTag); },
         config.privacyUrlEnglish, nullptr},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        forgetOpened();
        // Checked before passing: one gate is up, and neither the host nor the report observer has
        // seen anything.
        way.reach();
        EXPECT_EQ(gateCount(), 1u);
        EXPECT_TRUE(opened().empty()) << "nothing opens before the gate is passed";
        EXPECT_TRUE(clicks.empty());

        passGate();
        EXPECT_EQ(gateCount(), 0u);
        // Comparing whole lists checks the target and the count together, and shows that no other
        // kind of page opened as well.
        EXPECT_EQ(opened(), std::vector<std::string>{way.opens});
        // Has to be an ASSERT, because clicks[0] is read next and an empty list has no such
        // element.
        ASSERT_EQ(clicks.size(), way.click ? 1u : 0u);
        if (way.click) {
            EXPECT_NE(clicks[0].find(way.click), std::string::npos) << clicks[0];
        }
        // Another second of frames gives a delayed second opening the chance to show itself.
        h().step(1);
        EXPECT_EQ(opened().size(), 1u) << "opened once";
    }
}

TEST_F(ParentalGateTest, EveryOtherAnswerOpensAndReportsNothing) {
    // Each entry gets a gate that has settled and must leave it closed. An entry that goes on
    // after its first touch keeps the point in a local, so that it need not ask the gate again.
    const struct {
        const char* name;
        std::function<void(ParentalGate*)> fail;
    } answers[] = {
        {"a wrong number", [this](ParentalGate* g) { h().tap(wrongNumber(g)); }},
        {"letting go early",
         [this](ParentalGate* g) {
             Vec2 at = answer(g);
             h().down(0, at);
             // Half a second short of the full hold, so the right number alone is not enough.
             h().step(ParentalGate::kHoldSeconds - 0.5f);
             h().up(0, at);
         }},
        {"a finger sliding off the number",
         [this](ParentalGate* g) {
             Vec2 at = answer(g);
             h().down(0, at);
             // 20 units aside still counts as holding, while 90 is off the button. The full hold
             // time spent out there must not count, nor may the second already held.
             h().move(0, {at.x + 20, at.y});  // still on it
             h().step(1);
             h().move(0, {at.x + 90, at.y});
             h().step(ParentalGate::kHoldSeconds);
             h().up(0, {at.x + 90, at.y});
         }},
        {"a wrong number held long",
         [this](ParentalGate* g) {
             Vec2 at = wrongNumber(g);  // the gate is gone once it is touched
             h().down(0, at);
             h().step(ParentalGate::kHoldSeconds + 0.5f);
             h().up(0, at);
         }},
        {"a tap outside, on a game button",
         [this](ParentalGate*) { h().tap(centre(menu()->getGameMenu()->getChildByTag(5))); }},
        {"a second finger outside while holding",
         [this](ParentalGate* g) {
             Vec2 at = answer(g);
             h().down(0, at);
             h().step(1);
             // The first finger stays on the right number for longer than the full hold, so only
             // the second finger can be what spoils the answer.
             h().down(1, {20, 20});
             h().step(ParentalGate::kHoldSeconds);
             h().up(1, {20, 20});
             h().up(0, at);
         }},
        {"the close button", [this](ParentalGate* g) { h().tap(centre(g->getCloseButton())); }},
        {"the back key", [this](ParentalGate*) { h().backKey(); }},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        forgetOpened();
        // Opens a new menu in each round, so a gate left over from the round before cannot be
        // mistaken for this one.
        reachPromotedApp();
        ParentalGate* g = gate();
        ASSERT_NE(g, nullptr);
        h().step(ParentalGate::kSettleSeconds);
        a.fail(g);
        // Checked before any further frame: a failed answer closes the gate at once.
        EXPECT_EQ(gateCount(), 0u);
        h().step(1);
        EXPECT_TRUE(opened().empty());
        EXPECT_TRUE(clicks.empty());
        // The menu beneath saw nothing: no game starts, no quit question opens.
        EXPECT_TRUE(menu()->isTouchEnabled());
        // A back key that went through the gate to the menu would have opened the quit question
        // here.
        EXPECT_EQ(menu()->getChildByTag(MainScene::kQuitTag), nullptr);
        EXPECT_FALSE(h().logContains("thema --- x"));

        // A failed gate must not leave the way out blocked, although a second request is dropped
        // while a gate is open.
        tapNode(header(MainScene::kMoreAppTag));
        EXPECT_EQ(gateCount(), 1u) << "the way out asks again";
    }
}

TEST_F(ParentalGateTest, TheBackKeyClosesTheGateBeforeThePopupBeneath) {
    reachPromotionStore();
    ASSERT_EQ(gateCount(), 1u);
    // Each press is used up by the topmost popup: the first closes the gate, the second the
    // promotion, and neither reaches the menu's quit question.
    h().backKey();
    EXPECT_EQ(gateCount(), 0u);
    EXPECT_NE(h().first<AdAppPopup>(), nullptr) << "the promotion stays";
    h().backKey();
    EXPECT_EQ(h().first<AdAppPopup>(), nullptr);
    EXPECT_EQ(menu()->getChildByTag(MainScene::kQuitTag), nullptr);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ParentalGateTest, AChildsDoubleTapOpensOneGate) {
    openReadyMenu(kGateOn);
    tapNode(header(MainScene::kMoreAppTag));
    // No time passes between the two taps, so the second one lands while the first gate is still
    // settling.
    tapNode(header(MainScene::kMoreAppTag));
    ASSERT_EQ(gateCount(), 1u);
    ParentalGate* first = gate();
    h().step(ParentalGate::kSettleSeconds);
    // The count alone would also be 1 if the gate had closed and a new one had opened, so the
    // object itself is compared.
    EXPECT_EQ(gate(), first) << "the second tap neither answered nor closed it";

    // Another way out asked for while the gate is open asks nothing new and never runs.
    int secondRan = 0;
    // Calls the entry point directly, since the open gate covers the menu's buttons. The second
    // action is dropped, not queued: passing the gate runs only the first.
    Util::throughParentalGate([&] { ++secondRan; });
    EXPECT_EQ(gateCount(), 1u);
    passGate();
    EXPECT_EQ(host_->stores, std::vector<std::string>{"com.promo.more"});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(secondRan, 0);
}

TEST_F(ParentalGateTest, HoldingFillsTheBarAndOnlyLettingGoOpens) {
    reachVideo();
    ParentalGate* g = gate();
    h().step(ParentalGate::kSettleSeconds);
    h().down(0, answer(g));
    EXPECT_TRUE(g->isHolding());
    EXPECT_FLOAT_EQ(g->getChoiceButton(answerIndex(g))->getScale(), 1.1f);
    // A shift of 12 and -9 is 15 units in all, which stays on the number and must not break the
    // hold.
    h().move(0, answer(g) + Vec2{12, -9});  // a grown-up's finger is not quite still
    h().step(ParentalGate::kHoldSeconds / 2);
    // Half the hold time gives half a bar; the margin of 2 allows for time passing in whole
    // frames.
    EXPECT_NEAR(g->getBar()->getPercentage(), 50, 2);
    EXPECT_EQ(g->getInstruction()->getString().find("Now let go"), std::string::npos);
    h().step(ParentalGate::kHoldSeconds);  // held long past full
    // One and a half times the hold has passed by now, and the bar stops at 100 instead of running
    // on to 150.
    EXPECT_FLOAT_EQ(g->getBar()->getPercentage(), 100);
    EXPECT_EQ(g->getInstruction()->getString(), "Now let go!");
    EXPECT_TRUE(host_->youtube.empty()) << "the finger is still down";
    h().up(0, answer(g));
    EXPECT_EQ(host_->youtube, std::vector<std::string>{"https://video.example/kids"});
}

TEST_F(ParentalGateTest, EachGateDrawsANewTaskOfThreeNumbers) {
    // An empty scene is enough, because openOn puts the gate on whatever scene it is given.
    h().run(Scene::create());
    // A fixed seed makes numbers drawn from std::rand the same in each run, so the counts at the
    // end do not vary by chance.
    std::srand(1);
    std::set<std::array<int, ParentalGate::kChoices>> tasks;
    std::set<int> answerPlaces;
    for (int i = 0; i < 40; ++i) {
        ParentalGate* g = ParentalGate::openOn(*h().director().getRunningScene(), [] {});
        ASSERT_NE(g, nullptr);
        auto choices = g->getChoices();
        // The set drops duplicates and sorts, so its size shows that the numbers differ, and its
        // first and last elements are the smallest and the largest.
        std::set<int> distinct(choices.begin(), choices.end());
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_GE(*distinct.begin(), 1);
        EXPECT_LE(*distinct.rbegin(), 9);
        EXPECT_TRUE(distinct.count(g->getAnswer()));
        EXPECT_EQ(g->getInstruction()->getString(),
                  "Press and hold " + ParentalGate::numberWord(g->getAnswer(), false) +
                      "\nfor three seconds");
        tasks.insert(choices);
        answerPlaces.insert(answerIndex(g));
        // The back key works without waiting for the gate to settle, and the next round must start
        // with no gate open.
        h().backKey();
        ASSERT_EQ(gateCount(), 0u);
    }
    // Three different numbers from 1 to 9 can be laid out in 9 * 8 * 7 = 504 ways, so 40 draws
    // repeat only now and then and more than 30 different ones is a loose bound.
    EXPECT_GT(tasks.size(), 30u);
    // The answer has stood in each of the three places, so a child cannot learn to press always
    // the same button.
    EXPECT_EQ(answerPlaces.size(), 3u);
}

TEST_F(ParentalGateTest, TheTaskIsWrittenInTheStoredLanguage) {
    // Words exist for 1 to 9 only; 0 and 10, just outside on either side, give an empty string.
    const struct {
        int number;
        bool korean;
        const char* word;
    } words[] = {{1, false, "one"}, {7, false, "seven"}, {9, false, "nine"}, {1, true, "하나"},
                 {2, true, "둘"},   {7, true, "일곱"},   {0, false, ""},     {10, true, ""}};
    for (const auto& w : words)
        EXPECT_EQ(ParentalGate::numberWord(w.number, w.korean), w.word) << w.number;

    settings().setIntegerForKey("is_korean", 1);
    h().run(Scene::create());
    ParentalGate* g = ParentalGate::openOn(*h().director().getRunningScene(), [] {});
    ASSERT_NE(g, nullptr);
    std::string word = ParentalGate::numberWord(g->getAnswer(), true);
    // rfind from position 0 asks whether the text begins with the word: the Korean sentence starts
    // with the number, while the English one names it in the middle.
    EXPECT_EQ(g->getInstruction()->getString().rfind(word, 0), 0u);
    EXPECT_NE(g->getInstruction()->getString().find("3초"), std::string::npos);
}

TEST_F(ParentalGateTest, ItsPicturesAreThereAndTheLayoutFitsThePanel) {
    h().run(Scene::create());
    ParentalGate* g = ParentalGate::openOn(*h().director().getRunningScene(), [] {});
    ASSERT_NE(g, nullptr);
    h().step(0.5f);  // the opening scale is over
    Rect panel = g->getPanel()->getBoundingBox();
    EXPECT_EQ(g->getPanel()->getContentSize(), (Size{560, 340}));
    EXPECT_EQ(g->getPanel()->getPosition(), (Vec2{512, 307}));
    std::vector<Node*> parts{g->getCloseButton(), g->getBar()};
    for (int i = 0; i < ParentalGate::kChoices; ++i)
        parts.push_back(g->getChoiceButton(i));
    for (Node* part : parts) {
        // A part whose picture did not load has no size, so a width of 0 gives it away.
        EXPECT_GT(part->getContentSize().width, 0) << "picture missing";
        Vec2 at = centre(part);
        EXPECT_TRUE(panel.containsPoint(at)) << at.x << "," << at.y;
    }
}

TEST_F(ParentalGateTest, TheReplysSwitchDecides) {
    // With 0 the store opens and the click is reported on the tap itself; with 1 the same tap
    // brings up one gate and both wait for the answer.
    const struct {
        int parentalGate;
        size_t gates;
        size_t storesAtOnce;
    } cases[] = {{0, 0, 1}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parentalGate);
        forgetOpened();
        util().parentalGate = !c.parentalGate;  // the reply must set it either way
        openReadyMenu({.time = 1000, .parentalGate = c.parentalGate});
        tapNode(header(MainScene::kMoreAppTag));
        EXPECT_EQ(gateCount(), c.gates);
        EXPECT_EQ(host_->stores.size(), c.storesAtOnce);
        EXPECT_EQ(clicks.size(), c.storesAtOnce);
    }
}

}  // namespace
