#pragma once
// The process-wide shared state: the sound switch, the language suffix, the selected game,
// the open message box, the menu record and every value of the init-data reply. One instance,
// created on first use and kept for the life of the process. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "Classes/GAME_INFO.h"
#include "Classes/InitReply.h"
#include "Classes/PopupInfo.h"
#include "Classes/PopupSchedule.h"

class ToastBox;

class Util {
  public:
    static Util* s_player;
    static Util* getInstance();     // creates s_player on first use
    static void destroyInstance();  // tests only: the next use starts from a fresh state

    // The sound switch's volumes while it is on; off, both are 0.
    static constexpr float kMusicVolume = 0.7f;
    static constexpr float kEffectsVolume = 0.8f;
    // The settings key of the language: 1 (also when missing) is Korean, anything else English.
    static constexpr const char* kKoreanKey = "is_korean";

    void init();
    // Sets the sound switch, the music and effects volumes (or both 0), and stores it.
    void setIsBackground(bool on);
    // The switch's volumes on the music-and-effects player, nothing stored: a player made
    // afresh starts at full volume, so music started with the sound off would be heard.
    void applySoundVolumes() const;

    static std::string getLanguage();  // "korean" when isKorean(), else "english"
    static bool isKorean();            // the stored language, read anew on every call
    static std::string getImageName(const std::string& path);
    static std::string getFacePath(int n);

    // Host bridge wrappers.
    static bool savePhotoZoneImageJNI1(const std::string& fileName);
    static void pauseMusic();
    static void resumeMusic();
    static void moveYoutube(const std::string& link);
    static void move_app(const std::string& packageId);
    static void openNativeWebView(const std::string& address);
    // Runs `leave`, one of the three ways out above with what goes with it, once an adult has
    // passed a ParentalGate on the running scene; at once while the gate is switched off.
    static void throughParentalGate(std::function<void()> leave);
    static bool isWifiConnected();
    static bool isNetWorkConnected();
    static int getVersionCode();
    static std::string getPackageID();
    static void updateApp();  // asks the host to update, then ends the app with code 0
    void initBanner();
    void initInterstitial();

    // Cross-promotion popup schedule, kept in the settings store.
    void savePopupInfo();
    bool isTimeToShowPopup();
    int getPopupIndex();
    void setPopupIndex(int index);

    GAME_INFO gameInfo;
    std::string langSuffix;
    bool isBackSound = false;
    int gameSeries = 0;
    int gameIndex = 0;
    ToastBox* activeToastBox = nullptr;  // not owned: the box belongs to its parent layer

    // The values of the init reply, in one place; the names below are doors to its fields, so
    // callers keep reading and writing util.useBanner and the like.
    InitReply initReply;
    PopupSchedule& popupSchedule = initReply.popups;

    std::vector<PopupInfo>& popupInfos = popupSchedule.popupInfos;
    int& useBanner = initReply.useBanner;
    int& useInterstitial = initReply.useInterstitial;
    std::string& serverLanguage = initReply.serverLanguage;
    int& latestVersionCode = initReply.latestVersionCode;
    int& activeState = initReply.activeState;
    int& popupPeriod = popupSchedule.popupPeriod;
    int& reviewPeriod = initReply.reviewPeriod;
    float& serverTime = popupSchedule.serverTime;
    float& popupSettingTime = popupSchedule.popupSettingTime;
    std::string& youtubeLink = initReply.youtubeLink;
    std::string& youtubeImageUrl = initReply.youtubeImageUrl;
    int& moreViewOrder = initReply.moreViewOrder;
    std::string& morePackage = initReply.morePackage;
    std::string& moreAppleId = initReply.moreAppleId;
    std::string& moreIconUrl = initReply.moreIconUrl;

    bool parentalGate = true;  // "parental_gate" of "status_info"; only 0 switches it off

    Util(const Util&) = delete;  // the doors above refer to this instance's own reply
    Util& operator=(const Util&) = delete;

  private:
    Util();
};
