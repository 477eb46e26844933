#pragma once
// The device services of the host activity, reached through one small interface. Util's
// wrappers call it; the host installs an implementation (JNI on a phone, the desktop host in
// the runner). Without one, every call answers the default the app relies on.

#include <functional>
#include <memory>
#include <string>

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    virtual bool savePhotoZoneImage(const std::string& fileName) {
        (void)fileName;
        return false;
    }
    virtual void pauseMusic() {}
    virtual void resumeMusic() {}
    virtual void moveYoutube(const std::string& link) { (void)link; }
    virtual void moveAppStore(const std::string& packageId) { (void)packageId; }
    virtual void showWebView(const std::string& address) { (void)address; }
    virtual bool isWifiConnected() { return false; }
    virtual bool isNetworkConnected() { return true; }
    virtual int getVersionCode() { return 0; }
    virtual std::string getPackageID() { return ""; }
    virtual void forceUpdateApp() {}
    virtual void initBanner(int useBanner) { (void)useBanner; }
    virtual void initInterstitial(int useInterstitial) { (void)useInterstitial; }
    // Runs `ready` once the content folder (a game's folder, or "." for the files beside the
    // folders) is there to read: at once where all content ships with the app; later where
    // the host downloads it while the app runs (the host shows the wait meanwhile).
    virtual void whenContentReady(const std::string& folder, std::function<void()> ready) {
        (void)folder;
        ready();
    }

    // The installed host; a default host (the answers above) until one is installed.
    static HostBridge& current();
    static void install(std::unique_ptr<HostBridge> host);
};
