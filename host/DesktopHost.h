#pragma once
// The host bridge of the desktop runner. It answers from the runner's options, saves pictures
// into a pictures folder, and reports every call to a hook (the runner writes them to its
// trace). Links are logged; they are opened with the desktop's opener only when asked for,
// and never through a shell.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/HostBridge.h"

namespace host {

class DesktopHost : public HostBridge {
  public:
    struct Options {
        std::string picturesDir;         // empty: ~/Pictures
        bool offline = false;            // no network at all
        std::optional<int> versionCode;  // empty: the app's own version code
        std::string packageId;
        bool openLinks = false;  // open links with xdg-open
    };
    using CallHook = std::function<void(const std::string& method, const std::string& arg,
                                        const std::string& result)>;

    explicit DesktopHost(Options options, CallHook hook = {});
    ~DesktopHost() override;

    bool savePhotoZoneImage(const std::string& fileName) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void moveYoutube(const std::string& link) override;
    void moveAppStore(const std::string& packageId) override;
    void showWebView(const std::string& address) override;
    bool isWifiConnected() override;
    bool isNetworkConnected() override;
    int getVersionCode() override;
    std::string getPackageID() override;
    void forceUpdateApp() override;
    void initBanner(int useBanner) override;
    void initInterstitial(int useInterstitial) override;

    const std::string& picturesDir() const { return picturesDir_; }
    // The rules of HostInputs: a bare file name; links the desktop opener may be given (http,
    // https and store links).
    static bool isPlainFileName(const std::string& name);
    static bool isOpenableLink(const std::string& link);

  private:
    void report(const std::string& method, const std::string& arg, const std::string& result);
    void followLink(const std::string& method, const std::string& link);
    void openWithDesktop(const std::string& link);
    void reapOpeners();

    Options options_;
    CallHook hook_;
    std::string picturesDir_;
    std::vector<int> openers_;  // xdg-open processes not yet reaped
};

}  // namespace host
