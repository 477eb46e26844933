/*
 * Answers the app's host calls on a desktop, passing each one through report() with its argument
 * and answer as text. Calls that would open a page meet in followLink(), which starts xdg-open
 * only when the options ask for it and HostInputs accepts the link. The openers run as child
 * processes, whose ids are kept until they are reaped.
 */
#include "host/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Classes/AppConfig.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "host/HostInputs.h"

// POSIX leaves the declaration of environ to the program; it is handed on to the spawned opener.
extern char** environ;

namespace fs = std::filesystem;

namespace host {

namespace {
std::string defaultPicturesDir() {
    const char* home = std::getenv("HOME");
    // An unset and an empty HOME are treated alike: the pictures then go below the writable path.
    if (home && *home) return std::string(home) + "/Pictures/";
    return engine::FileUtils::getInstance()->getWritablePath() + "Pictures/";
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// Copies without replacing anything: when the name is taken, the copy becomes "name_2.jpg",
// "name_3.jpg" ... Saved names come from the clock's digits and can repeat.
bool copyKeepingOthers(const fs::path& from, const fs::path& folder, const std::string& fileName,
                       std::error_code& error) {
    const fs::path name(fileName);
    fs::path target = folder / name;
    // Tries the plain name first, then the numbered ones: with "7.jpg" and "7_2.jpg" taken, the
    // third round writes "7_3.jpg". The limit ends the search in a crowded folder, and the save
    // then counts as failed.
    for (int n = 2; n < 1000; ++n) {
        // With copy_options::none an existing target is an error, not overwritten, so no separate
        // test for existence is needed.
        if (fs::copy_file(from, target, fs::copy_options::none, error)) return true;
        // Only a taken name is worth another try; a full disk or a missing folder would fail under
        // the next name too.
        if (error != std::errc::file_exists) return false;
        error.clear();
        target =
            folder / (name.stem().string() + "_" + std::to_string(n) + name.extension().string());
    }
    return false;
}
}  // namespace

// picturesDir_ reads the options_ member, not the parameter, which has been moved from by then.
// This relies on options_ being declared before picturesDir_.
DesktopHost::DesktopHost(Options options, CallHook hook)
    : options_(std::move(options)),
      hook_(std::move(hook)),
      picturesDir_(
          withSlash(options_.picturesDir.empty() ? defaultPicturesDir() : options_.picturesDir)) {}

DesktopHost::~DesktopHost() {
    // Does not wait for openers that are still running, so closing the runner cannot hang on them.
    reapOpeners();
}

void DesktopHost::report(const std::string& method, const std::string& arg,
                         const std::string& result) {
    if (hook_) hook_(method, arg, result);
}

bool DesktopHost::isPlainFileName(const std::string& name) {
    return HostInputs::isPlainFileName(name);
}

bool DesktopHost::isOpenableLink(const std::string& link) {
    return HostInputs::isOpenableLink(link);
}

// The name comes from the app, but it becomes a path on the user's disk: only a bare file
// name inside the writable directory is copied, never a path that could leave it, and a
// picture already in the pictures folder is never replaced.
bool DesktopHost::savePhotoZoneImage(const std::string& fileName) {
    bool saved = false;
    if (isPlainFileName(fileName)) {
        fs::path from = engine::FileUtils::getInstance()->getWritablePath() + fileName;
        std::error_code error;
        fs::create_directories(picturesDir_, error);
        // This check overwrites any error from create_directories; a folder that could not be made
        // shows up as a failed copy instead.
        saved = fs::is_regular_file(from, error) &&
                copyKeepingOthers(from, picturesDir_, fileName, error);
        if (!saved)
            engine::log("host: could not save %s (%s)", fileName.c_str(),
                        error ? error.message().c_str() : "no such picture");
    } else {
        engine::log("host: refused to save a picture named \"%s\"", fileName.c_str());
    }
    // Refused names are reported as well, with "false" as the answer.
    report("savePhotoZoneImage", fileName, boolText(saved));
    return saved;
}

void DesktopHost::pauseMusic() {
    report("pauseMusicJni", "", "");
}

void DesktopHost::resumeMusic() {
    report("resumeMusicJni", "", "");
}

void DesktopHost::moveYoutube(const std::string& link) {
    followLink("moveYoutubeJni", link);
}

void DesktopHost::moveAppStore(const std::string& packageId) {
    followLink("moveAppStoreJNI", "market://details?id=" + packageId);
}

void DesktopHost::showWebView(const std::string& address) {
    followLink("showWebViewJNI", address);
}

bool DesktopHost::isWifiConnected() {
    // Answers no whatever the options say; only isNetworkConnected() follows the offline option.
    report("isWifiConnectedJNI", "", "false");
    return false;
}

bool DesktopHost::isNetworkConnected() {
    bool connected = !options_.offline;
    report("isNetWorkConnectedJNI", "", boolText(connected));
    return connected;
}

int DesktopHost::getVersionCode() {
    // The config is read at each call, so without the option a later change of appVersionCode is
    // seen.
    int code = options_.versionCode.value_or(AppConfig::current().appVersionCode);
    report("getVersionCodeJni", "", std::to_string(code));
    return code;
}

std::string DesktopHost::getPackageID() {
    report("getPackageID", "", options_.packageId);
    return options_.packageId;
}

void DesktopHost::forceUpdateApp() {
    report("forceUpdateAppJNI", "", "");
}

void DesktopHost::initBanner(int useBanner) {
    report("initBannerJNI", std::to_string(useBanner), "");
}

void DesktopHost::initInterstitial(int useInterstitial) {
    report("initInterstitialJNI", std::to_string(useInterstitial), "");
}

void DesktopHost::followLink(const std::string& method, const std::string& link) {
    engine::log("host: %s %s", method.c_str(), link.c_str());
    // Reported before any decision about opening, so the trace holds the link even when it is not
    // opened.
    report(method, link, "");
    if (!options_.openLinks) return;
    if (isOpenableLink(link))
        openWithDesktop(link);
    else
        engine::log("host: not opening \"%s\": not a web or store link", link.c_str());
}

// The link is one argument of xdg-open: no shell sees it, so it cannot run anything.
void DesktopHost::openWithDesktop(const std::string& link) {
    // Each new link first clears away openers that have finished, which keeps the list short in a
    // long run.
    reapOpeners();
    std::string program = "xdg-open";
    // The argument list must end with a null pointer. The cast is needed because the spawn
    // interface takes non-const strings, though it does not change them.
    std::vector<char*> argv{program.data(), const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    // Finds the program through PATH and returns the error number itself instead of setting errno.
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        engine::log("host: could not start xdg-open (error %d)", error);
        return;
    }
    openers_.push_back(pid);
}

void DesktopHost::reapOpeners() {
    // waitpid gives 0 while the child still runs, and only then is the id kept. A finished child
    // gives its id, and a failed call gives -1; both are dropped from the list. Unreaped children
    // would stay as zombies.
    std::erase_if(openers_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace host
