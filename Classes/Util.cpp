/*
 * Holds the app's shared state in one lazily built object and hands device requests to the current
 * HostBridge. The language is read from the settings store on each call, while the sound switch is
 * loaded by init and written through on change. For popups, savePopupInfo decides whether stored
 * progress still fits the current list, isTimeToShowPopup compares the last showing with
 * serverTime, and setPopupIndex records a showing. These three need the init reply's values in
 * place first.
 */
#include "Classes/Util.h"

#include <cstdint>
#include <memory>

#include "Classes/HostBridge.h"
#include "Classes/popups/ParentalGate.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/MusicEffectsPlayer.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

using engine::SettingsStore;

Util* Util::s_player = nullptr;

namespace {
std::unique_ptr<Util>& owner() {
    static std::unique_ptr<Util> util;
    return util;
}

SettingsStore& store() {
    return *SettingsStore::getInstance();
}
}  // namespace

Util::Util() {
    init();
}

Util* Util::getInstance() {
    if (!s_player) {
        owner().reset(new Util());
        s_player = owner().get();
    }
    return s_player;
}

void Util::destroyInstance() {
    // Pointers taken from getInstance earlier dangle after this; clearing s_player makes the next
    // getInstance build a new object.
    owner().reset();
    s_player = nullptr;
}

// Resets the game selection and reloads the sound switch, but leaves initReply and parentalGate as
// they are.
void Util::init() {
    gameInfo = GAME_INFO{};
    langSuffix = "_en";
    isBackSound = store().getBoolForKey("isBackSound", true);
    gameSeries = 3;
    gameIndex = 0;
    activeToastBox = nullptr;
}

void Util::setIsBackground(bool on) {
    isBackSound = on;
    applySoundVolumes();
    store().setBoolForKey("isBackSound", on);
    store().flush();
}

void Util::applySoundVolumes() const {
    auto* player = engine::MusicEffectsPlayer::getInstance();
    player->setBackgroundMusicVolume(isBackSound ? kMusicVolume : 0.0f);
    player->setEffectsVolume(isBackSound ? kEffectsVolume : 0.0f);
}

std::string Util::getLanguage() {
    return isKorean() ? "korean" : "english";
}

bool Util::isKorean() {
    return store().getIntegerForKey(kKoreanKey, 1) == 1;
}

std::string Util::getImageName(const std::string& path) {
    size_t png = path.find(".png");
    if (png == std::string::npos) return path;
    // The search runs backwards from the first ".png", so a slash after it is ignored and any tail
    // is kept: "a/b.png?v=2" gives "b.png?v=2".
    size_t slash = path.rfind('/', png);
    if (slash == std::string::npos) return path;  // no folder before ".png": the whole input
    return path.substr(slash + 1);
}

std::string Util::getFacePath(int n) {
    std::string name = "face0_" + std::to_string(n) + ".png";
    auto* files = engine::FileUtils::getInstance();
    std::string inWritable = files->getWritablePath() + name;
    // A copy in the writable folder wins; otherwise the bare name is returned, without checking
    // that such a file exists.
    return files->isFileExist(inWritable) ? inWritable : name;
}

bool Util::savePhotoZoneImageJNI1(const std::string& fileName) {
    return HostBridge::current().savePhotoZoneImage(fileName);
}
void Util::pauseMusic() {
    HostBridge::current().pauseMusic();
}
void Util::resumeMusic() {
    HostBridge::current().resumeMusic();
}
void Util::moveYoutube(const std::string& link) {
    HostBridge::current().moveYoutube(link);
}
void Util::move_app(const std::string& packageId) {
    HostBridge::current().moveAppStore(packageId);
}
void Util::openNativeWebView(const std::string& address) {
    HostBridge::current().showWebView(address);
}
void Util::throughParentalGate(std::function<void()> leave) {
    if (!getInstance()->parentalGate) {
        leave();
        return;
    }
    ParentalGate::open(std::move(leave));
}
bool Util::isWifiConnected() {
    return HostBridge::current().isWifiConnected();
}
bool Util::isNetWorkConnected() {
    return HostBridge::current().isNetworkConnected();
}
int Util::getVersionCode() {
    return HostBridge::current().getVersionCode();
}
std::string Util::getPackageID() {
    return HostBridge::current().getPackageID();
}

void Util::updateApp() {
    engine::log(">>>> Send JNI Update");
    HostBridge::current().forceUpdateApp();
    engine::Application::exit(0);
}

void Util::initBanner() {
    HostBridge::current().initBanner(useBanner);
}
void Util::initInterstitial() {
    HostBridge::current().initInterstitial(useInterstitial);
}

void Util::savePopupInfo() {
    float storedSettingTime = store().getFloatForKey("popup_setting_time", -1);
    // A negative time means none was stored. Progress that has an index but no time is then kept,
    // and only a store without either gets the starting values below.
    if (storedSettingTime < 0) {
        if (store().getIntegerForKey("popup_index", -1) >= 0) return;
    } else if (storedSettingTime == popupSettingTime) {
        return;
    }
    store().setIntegerForKey("popup_index", 0);
    // With the last showing at 0, a popup is due as soon as serverTime exceeds one period.
    store().setFloatForKey("interval_popup_time", 0);
    store().setFloatForKey("popup_setting_time", popupSettingTime);
    store().flush();
}

bool Util::isTimeToShowPopup() {
    // 32-bit float arithmetic, as the stored times are floats.
    float interval = store().getFloatForKey("interval_popup_time", 0);
    // The product is formed in 64 bits because 597 hours already give 2,149,200,000 ms, more than
    // a 32-bit int holds.
    float period = static_cast<float>(static_cast<int64_t>(popupPeriod) * 3600000);
    return interval + period < serverTime;
}

int Util::getPopupIndex() {
    return store().getIntegerForKey("popup_index", -1);
}

void Util::setPopupIndex(int index) {
    // The sign is tested before the cast, as a negative index would turn into a huge size_t. An
    // index past the end wraps to 0: with three popups, 3 is stored as 0.
    bool inRange = index >= 0 && static_cast<size_t>(index) < popupInfos.size();
    store().setIntegerForKey("popup_index", inRange ? index : 0);
    store().setFloatForKey("interval_popup_time", serverTime);
    store().setFloatForKey("popup_setting_time", popupSettingTime);
    store().flush();
}
