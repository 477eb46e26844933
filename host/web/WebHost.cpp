/*
 * Answers the app's host calls with the browser's own means, through small JavaScript functions
 * compiled in with EM_JS. Strings cross into the page as UTF-8 pointers that the script decodes;
 * page text comes back in a heap copy that pageText frees. Links from the app all go through
 * openInNewTab, which checks them before any page call. Work that needs a content folder either
 * runs at once or is kept in waiting_ until contentArrived finds its folder ready.
 */
#include "host/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes/AppConfig.h"
#include "Classes/Parameter.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "host/HostInputs.h"

// clang-format off
EM_JS(char*, gp_page_text, (int what), {
    var text = "";
    try {
        if (what === 0) text = location.origin;
        if (what === 1) text = JSON.stringify(window.gamepackConfig || {});
        // Object.fromEntries keeps the last of repeated names, so "?a=1&a=2" becomes {"a":"2"};
        // every value is a string.
        if (what === 2) text = JSON.stringify(Object.fromEntries(new URLSearchParams(location.search)));
    } catch (e) {}
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// "noopener": the new page gets no handle back to the game's page.
EM_JS(void, gp_page_open, (const char* link), {
    window.open(UTF8ToString(link), "_blank", "noopener");
});

// The picture as a file download: a link to a Blob of its bytes, clicked and let go.
EM_JS(void, gp_page_download, (const char* nameText, const char* bytes, int size, const char* typeText), {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: UTF8ToString(typeText) });
    var url = URL.createObjectURL(blob);
    var link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(nameText);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});

// With wifiOnly set, a browser that has no navigator.connection, or reports another type, gives 0.
// The general check rests on navigator.onLine alone.
EM_JS(int, gp_page_online, (int wifiOnly), {
    if (wifiOnly) return navigator.connection && navigator.connection.type === "wifi" ? 1 : 0;
    return navigator.onLine ? 1 : 0;
});

EM_JS(void, gp_page_reload, (), {
    location.reload();
});

// Whether the page has added the package holding a content folder (index.html).
EM_JS(int, gp_content_ready, (const char* folder), {
    return Module.contentReady && !Module.contentReady(UTF8ToString(folder)) ? 0 : 1;
});
// The app waits for a folder: the page fetches its package first and shows its progress.
EM_JS(void, gp_content_wanted, (const char* folder), {
    if (Module.contentWanted) Module.contentWanted(UTF8ToString(folder));
});
// clang-format on

namespace host {

namespace {
// These values must match the numbers gp_page_text compares `what` with.
enum PageText { kOrigin = 0, kConfigObject = 1, kQuery = 2 };

std::string pageText(PageText what) {
    // The script allocated this text with _malloc and hands over ownership, so it is copied and
    // then freed here. If reading the page threw, the text is empty, not null.
    char* text = gp_page_text(what);
    std::string copy = text;
    std::free(text);
    return copy;
}

// The match is case-sensitive: "a.jpg" gives image/jpeg, while "a.JPG" falls through to the
// general binary type.
const char* pictureType(std::string_view fileName) {
    if (fileName.ends_with(".jpg") || fileName.ends_with(".jpeg")) return "image/jpeg";
    if (fileName.ends_with(".png")) return "image/png";
    return "application/octet-stream";
}

void logCall(const char* method, const std::string& arg) {
    engine::log("host: %s %s", method, arg.c_str());
}
}  // namespace

WebHost::WebHost(WebPageConfig config) : config_(std::move(config)) {}

WebPageConfig WebHost::readPageConfig() {
    return WebPageConfig::parse(pageText(kOrigin), pageText(kConfigObject), pageText(kQuery));
}

// Only a bare file name inside the writable folder is offered, never a path that leaves it.
bool WebHost::savePhotoZoneImage(const std::string& fileName) {
    logCall("savePhotoZoneImage", fileName);
    // This check must come before the name is joined to the writable path below.
    if (!HostInputs::isPlainFileName(fileName)) {
        engine::log("host: refused to save a picture named \"%s\"", fileName.c_str());
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<uint8_t> bytes = files->getDataFromFile(files->getWritablePath() + fileName);
    if (bytes.empty()) return false;  // logged by the read
    // The script copies the bytes out of the heap into a Blob before it returns, so the local
    // vector may be freed right after. True therefore means the download was offered, not that the
    // user kept the file.
    gp_page_download(fileName.c_str(), reinterpret_cast<const char*>(bytes.data()),
                     static_cast<int>(bytes.size()), pictureType(fileName));
    return true;
}

void WebHost::pauseMusic() {
    logCall("pauseMusicJni", "");
}

void WebHost::resumeMusic() {
    logCall("resumeMusicJni", "");
}

// `method` serves only the log, and the call is logged before the check, so refused links show up
// there too.
void WebHost::openInNewTab(const char* method, const std::string& link) {
    logCall(method, link);
    if (HostInputs::isWebLink(link))
        gp_page_open(link.c_str());
    else
        engine::log("host: not opening \"%s\": not a web link", link.c_str());
}

void WebHost::moveYoutube(const std::string& link) {
    openInNewTab("moveYoutubeJni", link);
}

void WebHost::moveAppStore(const std::string& packageId) {
    // The package id goes into the store page's query as one value.
    openInNewTab("moveAppStoreJNI", config_.storePage + Parameter::percentEncode(packageId));
}

void WebHost::showWebView(const std::string& address) {
    openInNewTab("showWebViewJNI", address);
}

bool WebHost::isWifiConnected() {
    return gp_page_online(1) != 0;
}

bool WebHost::isNetworkConnected() {
    return gp_page_online(0) != 0;
}

int WebHost::getVersionCode() {
    // A version code given by the page wins even when it is 0, since only an absent value falls
    // back to the app's own.
    return config_.versionCode.value_or(AppConfig::current().appVersionCode);
}

std::string WebHost::getPackageID() {
    return config_.packageId;
}

void WebHost::forceUpdateApp() {
    logCall("forceUpdateAppJNI", "");
    gp_page_reload();
}

void WebHost::initBanner(int useBanner) {
    logCall("initBannerJNI", std::to_string(useBanner));
}

void WebHost::initInterstitial(int useInterstitial) {
    logCall("initInterstitialJNI", std::to_string(useInterstitial));
}

// `ready` may run inside this call or much later from contentArrived, so a caller must cope with
// both. A page without the contentReady hook counts as having everything, and then nothing waits.
void WebHost::whenContentReady(const std::string& folder, std::function<void()> ready) {
    if (gp_content_ready(folder.c_str())) {
        ready();
        return;
    }
    engine::log("web: waiting for the content of %s", folder.c_str());
    // The wait is stored before the page is asked, so that it is already in the list should the
    // page report the content at once.
    waiting_.emplace_back(folder, std::move(ready));
    gp_content_wanted(folder.c_str());
}

void WebHost::contentArrived() {
    // The due callbacks are moved out first and run after the list is settled, because one of them
    // may call whenContentReady and append to waiting_. They run in the order they were
    // registered; waits for other folders stay.
    std::vector<std::function<void()>> due;
    std::erase_if(waiting_, [&due](auto& wait) {
        if (!gp_content_ready(wait.first.c_str())) return false;
        due.push_back(std::move(wait.second));
        return true;
    });
    for (auto& ready : due)
        ready();
}

}  // namespace host
