// The start-up flow of a new menu: every outcome from the network check to the completed menu
// with its promotion popup, and the flow running again after a game.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "Classes/CommonRPC.h"
#include "Classes/GameScene.h"
#include "Classes/popups/AdAppPopup.h"
#include "Classes/popups/ToastBox.h"
#include "MenuFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace {

// Each test prepares the fake host and the server's reply, runs the main scene and then checks
// what the flow leaves behind: child layers by tag, the two button menus, stored settings,
// received requests and the exit code. The host and the reply must be set before the scene runs.
// openMenu serves the starts that end in a notice, openReadyMenu those that complete. Tests that
// look at an earlier moment or need an altered reply run the scene themselves and step it until
// flowEnded.
class MainSceneFlowTest : public MenuFixture {
  protected:
    bool blocked() {  // no header and no game buttons
        // The header menu is read without a null check, so it must exist, empty, even on a blocked
        // menu, while the game menu must not have been created.
        return menu()->getGameMenu() == nullptr && menu()->getHeaderMenu()->getChildrenCount() == 0;
    }
    void expectNetworkError() {
        // A failing ASSERT leaves this helper but not the test that called it, so the caller
        // carries on after the failure.
        ASSERT_NE(menu()->getChildByTag(MainScene::kNetworkErrorTag), nullptr);
        EXPECT_EQ(menu()->getChildByTag(MainScene::kNetworkErrorTag)->getLocalZOrder(), 190);
        EXPECT_EQ(menu()->getChildByTag(MainScene::kLoadingTag), nullptr);
        EXPECT_TRUE(blocked());
    }
    // Finds the button by climbing from each menu item to the root until it meets the popup, then
    // taps the first one with the button tag. With a null popup the climb ends at null for every
    // item, so the test fails with "no button" instead of crashing.
    void pressPopupButton(Node* popup) {
        for (auto* item : h().findAll<MenuItem>()) {
            Node* p = item;
            while (p && p != popup)
                p = p->getParent();
            if (p && item->getTag() == CommonPopup::kButtonTag) return tapNode(item);
        }
        FAIL() << "no button";
    }
};

TEST_F(MainSceneFlowTest, OfflineShowsTheNetworkErrorWithoutARequest) {
    host_->wifi = false;
    host_->network = false;
    h().run(MainScene::createScene());
    // A fixed number of frames, since there is no request here whose end could be awaited.
    h().frames(30);
    expectNetworkError();
    EXPECT_TRUE(server_.received().empty());

    pressPopupButton(menu()->getChildByTag(MainScene::kNetworkErrorTag));
    EXPECT_EQ(Application::exitCode(), 0);
}

TEST_F(MainSceneFlowTest, MobileDataAloneIsOnline) {
    host_->wifi = false;
    openReadyMenu();
    EXPECT_EQ(requests("/init"), 1);
}

TEST_F(MainSceneFlowTest, LoadingLayerWhileTheRequestRuns) {
    server_.setInitReply(replyJson({}));
    h().run(MainScene::createScene());
    // Looked up right after run, with no stepping in between, because the layer is gone once the
    // flow has ended.
    Node* loading = menu()->getChildByTag(MainScene::kLoadingTag);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLocalZOrder(), 185);
    ASSERT_EQ(loading->getChildrenCount(), 1u);
    EXPECT_EQ(loading->getChildren()[0]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(menu()->getGameMenu(), nullptr);
}

TEST_F(MainSceneFlowTest, FailedStartsEndInTheNetworkError) {
    const struct {
        const char* what;
        std::string reply;
        int status;
        bool brokenPicture;
    } cases[] = {
        {"error status", replyJson({}), 500, false},
        {"short reply", "{}", 200, false},
    };
    // A 500 with a good body and a 200 with valid but empty JSON must end in the same notice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CommonRPC::destroyInstance();  // no picture left queued from the case before
        server_.setInitReply(c.reply, c.status);
        h().run(MainScene::createScene());
        ASSERT_TRUE(stepUntil([&] { return flowEnded(); }));
        expectNetworkError();
    }
}

// A promotion picture that fails is no reason to block the child: the menu completes, and what
// has no picture (the popup, a header button) is not shown and not reported.
TEST_F(MainSceneFlowTest, FailedPicturesLeaveTheirPromotionsOut) {
    // The picture downloads normally but its bytes are HTML, so it is the decoding that fails, not
    // the request.
    server_.addPicture("icon.png", "<html>gone</html>");
    openReadyMenu({.brokenPicture = true});
    // One second is well past the half second after which a due promotion opens, so an absent
    // popup is not merely late.
    h().step(1.0f);
    EXPECT_EQ(menu()->getChildByTag(MainScene::kNetworkErrorTag), nullptr);
    EXPECT_TRUE(h().findAll<AdAppPopup>().empty()) << "no empty popup over the menu";
    EXPECT_EQ(menu()->getHeaderMenu()->getChildByTag(MainScene::kMoreAppTag), nullptr);
    EXPECT_NE(menu()->getHeaderMenu()->getChildByTag(MainScene::kYoutubeTag), nullptr);
    EXPECT_EQ(requests("/rpc/mobile/advertise/show"), 0);
    // The default of -1 tells a missing key from a stored one: the index must have been written
    // and still be 0.
    EXPECT_EQ(settings().getIntegerForKey("popup_index", -1), 0) << "the day's slot is kept";
}

// Promotion pictures whose server takes the connection and never answers once held the menu
// for half a minute each: now the menu completes within the pictures' budget, with the header
// button whose picture did arrive and without the promotions that did not.
TEST_F(MainSceneFlowTest, HangingPicturesDoNotHoldTheMenu) {
    // Nothing ever calls accept on this socket. The kernel still completes connections into the
    // backlog, so a client connects, sends its request and waits for an answer that never comes.
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(silent, 64), 0);
    // Binding with port 0 lets the system choose a free port; this reads back which one it was.
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string hanging = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    std::string reply = replyJson({.popupCount = 20});
    // The closing quote in the search text limits the match to strings that end in /img/, leaving
    // full picture addresses alone. The replacement carries another port and no longer matches, so
    // searching again from the same place moves on to the next one.
    for (size_t at = reply.find(server_.url("/img/\"")); at != std::string::npos;
         at = reply.find(server_.url("/img/\""), at))
        reply.replace(at, server_.url("/img/").size(), hanging + "/img/");
    const std::string icon = server_.url("/img/icon.png");
    // The more-app icon has a full address and is redirected separately; the YouTube picture keeps
    // the working server. If the icon were not in the reply, replace would throw out_of_range.
    reply.replace(reply.find(icon), icon.size(), hanging + "/img/icon.png");
    server_.setInitReply(reply);
    CommonRPC::getInstance()->pictureBudget = std::chrono::milliseconds(1000);
    const auto started = std::chrono::steady_clock::now();
    h().run(MainScene::createScene());
    ASSERT_TRUE(stepUntil([&] { return flowEnded(); })) << "the menu still waits";
    // Real time is measured because the budget is real time; six seconds leave slack above the
    // one-second budget for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
    ASSERT_NE(menu()->getGameMenu(), nullptr);
    EXPECT_NE(menu()->getHeaderMenu()->getChildByTag(MainScene::kYoutubeTag), nullptr);
    EXPECT_EQ(menu()->getHeaderMenu()->getChildByTag(MainScene::kMoreAppTag), nullptr);
    h().step(1.0f);
    EXPECT_TRUE(h().findAll<AdAppPopup>().empty());
    ::close(silent);
}

TEST_F(MainSceneFlowTest, MaintenanceBlocksTheMenuEvenWhenOutOfDate) {
    // Version 11 on its own brings up the update notice, as the next test shows, so its absence
    // here proves that maintenance is decided first.
    for (int version : {10, 11}) {
        openMenu({.active = 0, .versionCode = version});
        ASSERT_NE(maintenance(), nullptr) << version;
        EXPECT_EQ(maintenance()->getLocalZOrder(), 180);
        EXPECT_EQ(menu()->getChildByTag(MainScene::kUpdateTag), nullptr);
        EXPECT_TRUE(blocked());
    }
    pressPopupButton(maintenance());
    EXPECT_EQ(Application::exitCode(), 0);
}

TEST_F(MainSceneFlowTest, NewerVersionAsksForTheUpdateThenEnds) {
    openMenu({.versionCode = 11});
    // The cast gives null for a missing child as well as for one of another type, so one assertion
    // covers both.
    auto* notice = dynamic_cast<ToastBox*>(menu()->getChildByTag(MainScene::kUpdateTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 180);
    EXPECT_EQ(notice->getButton(1), nullptr) << "one button";
    EXPECT_TRUE(blocked());
    EXPECT_FALSE(Application::exitCode().has_value());

    tapNode(notice->getButton(0));
    EXPECT_TRUE(h().logContains(">>>> Send JNI Update"));
    EXPECT_EQ(host_->updates, 1);
    EXPECT_EQ(Application::exitCode(), 0);
}

TEST_F(MainSceneFlowTest, EqualVersionCompletesTheMenuAndReportsTheHeader) {
    openReadyMenu();
    EXPECT_EQ(menu()->getGameMenu()->getChildrenCount(), 8u);
    EXPECT_EQ(menu()->getHeaderMenu()->getChildrenCount(), 3u);
    EXPECT_EQ(maintenance(), nullptr);
    // The report goes out separately from completing the menu, so it has to be awaited.
    ASSERT_TRUE(stepUntil([&] { return requests("/rpc/mobile/advertise/show") == 1; }));
    Menu* buttons = menu()->getGameMenu();
    menu()->setHeader();  // built once per menu: a second call changes nothing
    EXPECT_EQ(menu()->getHeaderMenu()->getChildrenCount(), 3u);
    EXPECT_EQ(menu()->getGameMenu(), buttons);
    for (const auto& r : server_.received()) {
        if (r.path != "/rpc/mobile/advertise/show") continue;
        EXPECT_EQ(r.body,
                  "banner=0&country=english&home=1&list=0&package=com.funplay.pack&popup=0&"
                  "popup_package=com.promo.more&os=android&language=english");
    }
}

TEST_F(MainSceneFlowTest, PromotionOpensHalfASecondLaterOnlyWhenDue) {
    const struct {
        const char* what;
        ServerReply answer;
        bool opens;
    } cases[] = {
        {"due after a reset", {}, true},
        {"period not over", {.popupPeriod = 24, .time = 1000}, false},
        {"due but no record", {.popupCount = 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one settings store, and a shown promotion changes it; without this reset
        // the first case would decide the later ones.
        settings().deleteValueForKey("popup_setting_time");
        settings().deleteValueForKey("popup_index");
        util().popupSettingTime = 0;
        openReadyMenu(c.answer);
        // 0.4 s and then 0.2 s more put the checks on either side of the 0.5 s delay.
        h().step(0.4f);
        EXPECT_EQ(menu()->getChildByTag(MainScene::kPromotionTag), nullptr);
        h().step(0.2f);
        Node* popup = menu()->getChildByTag(MainScene::kPromotionTag);
        EXPECT_EQ(popup != nullptr, c.opens);
        if (popup) {
            EXPECT_EQ(popup->getLocalZOrder(), 180);
        }
    }
    EXPECT_TRUE(h().logContains("AdAppPopup: no popup record at index 0 of 0"));
}

TEST_F(MainSceneFlowTest, NoPromotionOpensOnceAGameIsLaunching) {
    std::vector<std::string> popupReports;  // "show" or "click" reports of a popup
    // Declared after popupReports and so destroyed before it: the observer is removed while the
    // vector it writes to still exists.
    struct StopObserving {
        ~StopObserving() { HttpClient::setRequestObserver(nullptr); }
    } stopObserving;
    HttpClient::setRequestObserver([&](const HttpRequest& r) {
        std::string body(r.body().begin(), r.body().end());
        // Both ampersands matter: the header's report carries popup=0 and a popup_package field,
        // and neither matches.
        if (body.find("&popup=1&") != std::string::npos) popupReports.push_back(r.url());
    });
    settings().deleteValueForKey("popup_setting_time");
    settings().deleteValueForKey("popup_index");
    util().popupSettingTime = 0;
    openReadyMenu({.popupCount = 2});  // due after a reset; showing one moves the index on
    int storedIndex = settings().getIntegerForKey("popup_index", -1);
    h().step(0.2f);
    // Launched 0.2 s in, before the popup is due; the next step ends at 0.7 s, past the 0.5 s
    // mark.
    menu()->gameCallBack(menu()->getGameMenu()->getChildByTag(5));
    h().step(0.5f);  // past the moment the popup was due
    EXPECT_TRUE(h().findAll<AdAppPopup>().empty());
    EXPECT_EQ(settings().getIntegerForKey("popup_index", -1), storedIndex) << "slot used up";
    EXPECT_TRUE(popupReports.empty());
}

TEST_F(MainSceneFlowTest, AGameStartsOnceTheHostHasItsContent) {
    openReadyMenu();
    // Must be set before the tap, so that the host keeps the ready callback instead of running it.
    host_->holdContent = true;
    menu()->gameCallBack(menu()->getGameMenu()->getChildByTag(5));
    menu()->gameCallBack(menu()->getGameMenu()->getChildByTag(0));  // a second tap meanwhile
    // A launch takes 1 s of title and a 3 s fade, so after 4.5 s the game would be showing if it
    // had not waited.
    h().step(4.5f);
    EXPECT_EQ(runningLayer(), "MainScene");
    const std::string folder = "game" + std::to_string(util().gameSeries) + "_5_en";
    // Exactly one folder, that of button 5, proves that the second tap on button 0 asked for
    // nothing.
    EXPECT_EQ(host_->waitedFor, std::vector<std::string>{folder});
    for (auto& ready : host_->held)
        ready();
    h().step(4.5f);
    EXPECT_EQ(runningLayer(), "GameJigsawPuzzle");
}

TEST_F(MainSceneFlowTest, ReturningFromAGameRunsTheWholeFlowAgain) {
    openReadyMenu({.time = 1000});
    // The first run's report must arrive before the game starts, so that the count of 2 at the end
    // can be put down to the second run.
    ASSERT_TRUE(stepUntil([&] { return requests("/rpc/mobile/advertise/show") == 1; }));
    menu()->gameCallBack(menu()->getGameMenu()->getChildByTag(0));
    h().step(4.5f);
    ASSERT_EQ(runningLayer(), "GameMusic");
    h().first<GameScene>()->exitGame();
    h().step(3.5f);
    ASSERT_EQ(runningLayer(), "MainScene");
    ASSERT_TRUE(stepUntil([&] { return flowEnded(); }));
    EXPECT_NE(menu()->getGameMenu(), nullptr);
    // The count covers the whole test: one request from the first start and one from the return.
    EXPECT_EQ(requests("/init"), 2);
    EXPECT_TRUE(stepUntil([&] { return requests("/rpc/mobile/advertise/show") == 2; }));
}

}  // namespace
