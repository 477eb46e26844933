#pragma once
// The host bridge in a browser page. Links, the video and the policy pages open in a new tab;
// the store button opens the package's store page; a saved picture is offered as a download;
// the version code, the package id and the server come from the page (WebPageConfig). The
// page plays no music of its own and shows no ads: those calls are only logged. Every call is
// logged as "host: METHOD ARG". The games' folders arrive while the app runs: a game waits for
// its folder, the page showing the download meanwhile.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/HostBridge.h"
#include "host/web/WebPageConfig.h"

namespace host {

class WebHost : public HostBridge {
  public:
    explicit WebHost(WebPageConfig config);

    static WebPageConfig readPageConfig();  // the running page's config object and query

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
    void forceUpdateApp() override;  // reloads the page: the newest build is the update
    void initBanner(int useBanner) override;
    void initInterstitial(int useInterstitial) override;
    void whenContentReady(const std::string& folder, std::function<void()> ready) override;

    void contentArrived();  // the page added a package: the waits it ends run

  private:
    void openInNewTab(const char* method, const std::string& link);

    WebPageConfig config_;
    std::vector<std::pair<std::string, std::function<void()>>> waiting_;
};

}  // namespace host
