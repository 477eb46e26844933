#include "Classes/CommonRPC.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Classes/AppConfig.h"
#include "Classes/Parameter.h"
#include "Classes/Util.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/SettingsStore.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::Ref;
using Json = rapidjson::Value;

CommonRPC* CommonRPC::_instance = nullptr;

namespace {

std::unique_ptr<CommonRPC>& owner() {
    static std::unique_ptr<CommonRPC> client;
    return client;
}

// The member under `key`, or null when it is absent or JSON null.
const Json* member(const Json& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

// Readers of one value; a missing value or one of another JSON type gives the fallback.
int readInt(const Json& object, const char* key, int fallback = 0) {
    const Json* value = member(object, key);
    return value && value->IsInt() ? value->GetInt() : fallback;
}

std::string readString(const Json& object, const char* key, const std::string& fallback = "") {
    const Json* value = member(object, key);
    if (!value || !value->IsString()) return fallback;
    return {value->GetString(), value->GetStringLength()};  // keeps embedded NULs
}

// A number (integer or not) narrowed to a 32-bit float. A value beyond the float range has
// no float to become and counts as missing.
float readFloat(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->IsNumber()) return 0;
    double number = value->GetDouble();
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return 0;
    return static_cast<float>(number);
}

// "apple_id" falls back to the package only when the key is absent, as the server omits it.
std::string readAppleId(const Json& object, const std::string& package) {
    return object.IsObject() && !object.HasMember("apple_id") ? package
                                                              : readString(object, "apple_id");
}

// The object under `key`; null when absent, null or not an object (left unchanged then).
const Json* section(const Json& root, const char* key) {
    const Json* value = member(root, key);
    return value && value->IsObject() ? value : nullptr;
}

void readStatus(const Json& status, Util& util) {
    util.useBanner = readInt(status, "use_banner");
    util.useInterstitial = readInt(status, "use_interstitial");
    util.serverLanguage = readString(status, "language", "korean");
    util.latestVersionCode = readInt(status, "version_code");
    util.activeState = readInt(status, "active");
}

void readYoutube(const Json& youtube, Util& util, std::vector<std::string>& queue) {
    util.youtubeLink = readString(youtube, "link");
    util.youtubeImageUrl = readString(youtube, "img");
    if (!util.youtubeImageUrl.empty()) queue.push_back(util.youtubeImageUrl);
}

void readMoreApp(const Json& more, Util& util, std::vector<std::string>& queue) {
    util.moreViewOrder = readInt(more, "view_order");
    util.morePackage = readString(more, "package");
    util.moreIconUrl = readString(more, "icon");
    util.moreAppleId = readAppleId(more, util.morePackage);
    if (!util.moreIconUrl.empty()) queue.push_back(util.moreIconUrl);
}

PopupInfo readPopup(const Json& element) {
    PopupInfo info;
    info.viewOrder = readInt(element, "view_order");
    info.package = readString(element, "package");
    info.appleId = readAppleId(element, info.package);
    info.imgText = readString(element, "img_text");
    info.imgUrl = readString(element, "img_url");
    info.img = readString(element, "img");
    info.fixDate = readFloat(element, "fix_date");
    return info;
}

void readPopups(const Json& list, Util& util, std::vector<std::string>& queue) {
    util.popupInfos.clear();
    for (const Json& element : list.GetArray()) {
        // One popup shows a day: a longer list would only make the child wait for downloads.
        if (util.popupInfos.size() >= CommonRPC::kMaxPopups) {
            engine::log("____ %s, POPUP LIST CUT TO %zu OF %zu", "onHttpInitResultData",
                        CommonRPC::kMaxPopups, size_t(list.Size()));
            break;
        }
        PopupInfo info = readPopup(element);
        // The first non-zero date of any element, kept for the rest of the process.
        if (util.popupSettingTime == 0) util.popupSettingTime = info.fixDate;
        if (info.img.empty() || info.imgUrl.empty()) continue;  // no picture: dropped
        queue.push_back(info.imgUrl + info.img);
        util.popupInfos.push_back(std::move(info));
    }
}

void readSchedule(const Json& root, Util& util) {
    util.popupPeriod = readInt(root, "popup_period");
    util.reviewPeriod = readInt(root, "review_period");
    util.serverTime = readFloat(root, "time");
}

}  // namespace

CommonRPC* CommonRPC::getInstance() {
    if (!_instance) {
        owner() = std::make_unique<CommonRPC>(Key{});
        _instance = owner().get();
    }
    return _instance;
}

void CommonRPC::destroyInstance() {
    owner().reset();
    _instance = nullptr;
}

void CommonRPC::startNetwork(ResultCallback callback) {
    resultCallback = std::move(callback);
    requestInitData();
}

void CommonRPC::setCallback(ResultCallback callback) {
    resultCallback = std::move(callback);
}

// The callback may start a new flow and so replace resultCallback while it runs: call a copy.
void CommonRPC::report(bool succeeded) {
    ResultCallback callback = resultCallback;
    if (callback) callback(succeeded);
}

void CommonRPC::requestInitData() {
    Parameter parameter;
    parameter.putData("package_name", Util::getPackageID());

    auto request = engine::make<HttpRequest>();
    request->setMethod(HttpRequest::Method::Post);
    request->setUrl(AppConfig::current().initDataUrl);
    request->setBody(parameter.makeParameters());
    std::weak_ptr<bool> alive = alive_;
    request->setResponseCallback([this, alive](HttpClient* client, Ref<HttpResponse> response) {
        if (!alive.expired()) onHttpInitResultData(client, std::move(response));
    });
    HttpClient::getInstance()->send(request);
}

void CommonRPC::onHttpInitResultData(HttpClient* client, Ref<HttpResponse> response) {
    (void)client;
    if (!response || !response->succeeded()) {
        report(false);
        return;
    }
    std::string body = response->bodyText();
    engine::log(">>>>> %s , RPC_RESULT\n%s", "onHttpInitResultData", body.c_str());
    if (body.size() <= 2) {
        report(false);
        return;
    }
    // A reply that is not a JSON object configures nothing: the flow fails (network error
    // notice) rather than going on with the values of no reply.
    if (!storeReply(body)) {
        report(false);
        return;
    }
    applyAdSwitches();
    requestImageDownload();
}

// Fills Util from a reply; false (nothing changed) when the body is not a JSON object.
bool CommonRPC::storeReply(const std::string& body) {
    rapidjson::Document document;
    // Iterative: deeply nested input cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log("____ %s, REPLY IS NOT A JSON OBJECT", "onHttpInitResultData");
        return false;
    }
    Util& util = *Util::getInstance();
    if (const Json* status = section(document, "status_info")) readStatus(*status, util);
    if (const Json* youtube = section(document, "youtube_info"))
        readYoutube(*youtube, util, imageDownloadQueue);
    if (const Json* more = section(document, "more_info"))
        readMoreApp(*more, util, imageDownloadQueue);
    const Json* popups = member(document, "popup_list");
    if (popups && popups->IsArray()) readPopups(*popups, util, imageDownloadQueue);
    readSchedule(document, util);
    util.savePopupInfo();
    return true;
}

// The current switches: a reply without "status_info" keeps those of an earlier reply.
void CommonRPC::applyAdSwitches() {
    Util& util = *Util::getInstance();
    if (util.useBanner != 0) util.initBanner();
    if (util.useInterstitial != 0) util.initInterstitial();
}

bool CommonRPC::isSafePictureName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string CommonRPC::picturesFolder() {
    return engine::FileUtils::getInstance()->getWritablePath() + "promotions/";
}

std::string CommonRPC::picturePath(const std::string& url) {
    std::string name = Util::getImageName(url);
    return isSafePictureName(name) ? picturesFolder() + name : "";
}

// One batch per start-up: a budget from its first call, a few pictures at a time, each request
// ending by the budget's end at the latest. A picture that fails, or is not reached within the
// budget, is not essential: the menu completes without it (its button or popup is not shown)
// and the next start tries it again, since only a stored file counts as fetched.
void CommonRPC::requestImageDownload() {
    if (!picturesRunning_) {
        picturesRunning_ = true;
        pictureDeadline_ = std::chrono::steady_clock::now() + pictureBudget;
        // A start whose budget ran out leaves its URLs queued, and the next reply queues them
        // again: each once.
        std::vector<std::string> unique;
        for (std::string& url : imageDownloadQueue)
            if (std::find(unique.begin(), unique.end(), url) == unique.end())
                unique.push_back(std::move(url));
        imageDownloadQueue = std::move(unique);
    }
    startPictures();
    finishPicturesWhenDone();
}

void CommonRPC::startPictures() {
    auto* files = engine::FileUtils::getInstance();
    while (!imageDownloadQueue.empty() && fetching_.size() < size_t(kParallelPictures) &&
           std::chrono::steady_clock::now() < pictureDeadline_) {
        const std::string url = imageDownloadQueue.front();
        imageDownloadQueue.erase(imageDownloadQueue.begin());
        const std::string path = picturePath(url);
        if (path.empty()) {
            // Would land outside its folder: skipped like an uncreatable file.
            engine::log("____ %s, UNSAFE IMAGE NAME SKIPPED :: %s", "requestImageDownload",
                        url.c_str());
        } else if (!files->isFileExist(path)) {
            sendPicture(url);
        }
    }
}

int CommonRPC::freeLane() const {
    for (int lane = 1; lane <= kParallelPictures; ++lane) {
        bool busy = std::any_of(fetching_.begin(), fetching_.end(),
                                [lane](const PictureFetch& f) { return f.lane == lane; });
        if (!busy) return lane;
    }
    return kParallelPictures;  // not reached: at most kParallelPictures are fetched at once
}

void CommonRPC::sendPicture(const std::string& url) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        pictureDeadline_ - std::chrono::steady_clock::now());
    auto request = engine::make<HttpRequest>();
    request->setMethod(HttpRequest::Method::Get);
    request->setUrl(url);
    request->setLane(freeLane());
    request->setTimeout(std::max(left, std::chrono::milliseconds(1)));
    // Off the main loop: a picture built to take seconds to decode must not stop the frames.
    request->setReplyCheck(&CommonRPC::pictureProblem);
    std::weak_ptr<bool> alive = alive_;
    request->setResponseCallback([this, alive](HttpClient* client, Ref<HttpResponse> response) {
        if (!alive.expired()) resultImageDownload(client, std::move(response));
    });
    fetching_.push_back({url, request, request->lane()});
    HttpClient::getInstance()->send(request);
}

void CommonRPC::resultImageDownload(HttpClient* client, Ref<HttpResponse> response) {
    (void)client;
    auto fetch = std::find_if(fetching_.begin(), fetching_.end(), [&](const PictureFetch& f) {
        return response && f.request == response->request();
    });
    if (fetch == fetching_.end()) return;  // not one of this batch's
    const std::string url = fetch->url;
    fetching_.erase(fetch);
    if (response->succeeded()) {
        storePicture(url, response->body());
    } else {
        const long status = response->statusCode();
        const std::string problem = status != 0 && (status < 200 || status > 299)
                                        ? "status " + std::to_string(status)
                                        : response->errorText();
        engine::log("____ %s, PICTURE SKIPPED :: %s (%s)", "resultImageDownload", url.c_str(),
                    problem.c_str());
    }
    startPictures();
    finishPicturesWhenDone();
}

void CommonRPC::finishPicturesWhenDone() {
    if (!picturesRunning_ || !fetching_.empty()) return;
    if (!imageDownloadQueue.empty() && std::chrono::steady_clock::now() < pictureDeadline_) return;
    picturesRunning_ = false;
    if (!imageDownloadQueue.empty())
        engine::log("____ %s, %zu PICTURES LEFT FOR THE NEXT START (budget %lld ms)",
                    "requestImageDownload", imageDownloadQueue.size(),
                    static_cast<long long>(pictureBudget.count()));
    report(true);
}

void CommonRPC::storePicture(const std::string& url, const std::vector<char>& bytes) {
    const std::string name = Util::getImageName(url);
    if (!writePicture(name, bytes)) {
        engine::log("____ %s, PICTURE SKIPPED :: %s (cannot be written)", "resultImageDownload",
                    url.c_str());
        return;
    }
    auto* settings = engine::SettingsStore::getInstance();
    settings->setBoolForKey(name, true);
    settings->flush();
}

namespace {
// A PNG or JPEG is compressed: it never needs more bytes than its pixels, plus its tables and
// text. A file far larger than that for the size its header states is built to be inflated,
// not shown.
constexpr size_t kPictureOverheadBytes = 64 * 1024;

bool plausibleSize(size_t bytes, int width, int height) {
    const size_t pixels = size_t(width) * size_t(height);
    return bytes <= pixels * 4 + size_t(height) + kPictureOverheadBytes;
}

uint32_t readBigEndian(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
}

uint32_t crc32(const uint8_t* data, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Every chunk of a PNG whole, with its checksum, up to the end chunk: a transfer cut short or
// damaged on the way is refused without asking the decoder.
bool pngChunksWhole(const std::vector<uint8_t>& bytes) {
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const size_t length = readBigEndian(bytes, at);
        if (length > bytes.size() - at - 12) return false;
        const uint8_t* typeAndData = bytes.data() + at + 4;
        if (crc32(typeAndData, length + 4) != readBigEndian(bytes, at + 8 + length)) return false;
        if (std::memcmp(typeAndData, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}
}  // namespace

// Whole: a PNG or JPEG within the size limit that decodes to the size it states, and a JPEG
// that was not cut off (its decoder would fill a missing end with grey rather than fail).
std::string CommonRPC::pictureProblem(const std::vector<char>& body) {
    std::vector<uint8_t> bytes(body.begin(), body.end());
    int width = 0, height = 0;
    const std::string limit = "not a PNG or JPEG picture of at most " +
                              std::to_string(engine::Image::kMaxSide) + " points a side";
    if (!engine::Image::readSize(bytes, width, height)) return limit;
    if (width > engine::Image::kMaxSide || height > engine::Image::kMaxSide) return limit;
    if (!plausibleSize(bytes.size(), width, height))
        return std::to_string(bytes.size()) + " bytes for " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels";
    const bool jpeg = bytes[0] == 0xFF;
    if (jpeg && (bytes.size() < 4 || bytes[bytes.size() - 2] != 0xFF || bytes.back() != 0xD9))
        return limit;
    if (!jpeg && !pngChunksWhole(bytes)) return "a PNG cut short or damaged";
    engine::Image image;
    std::string error;
    if (!engine::ImageCodec::decode(bytes, image, error)) return "does not decode: " + error;
    if (image.width != width || image.height != height) return "decodes to another size";
    return "";
}

// Written atomically (temporary file, then rename): a broken write never leaves a half
// picture that the next flow would take as present.
bool CommonRPC::writePicture(const std::string& name, const std::vector<char>& bytes) {
    auto* files = engine::FileUtils::getInstance();
    if (!isSafePictureName(name) || !files->createDirectory(picturesFolder())) return false;
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    return files->writeDataToFile(data, picturesFolder() + name);
}

void CommonRPC::setUserAction(const std::string& action, const std::string& package,
                              const std::string& country, int home, int list, int banner, int popup,
                              const std::string& target) {
    Parameter parameter;
    parameter.putData("package", package);
    parameter.putData("country", country);
    parameter.putData("home", home);
    parameter.putData("list", list);
    parameter.putData("banner", banner);
    parameter.putData("popup", popup);
    std::string path;
    if (action == "click") {
        parameter.putData("click_package", target);
        path = "/rpc/mobile/advertise/click";
    } else if (action == "show") {
        parameter.putData("popup_package", target);
        path = "/rpc/mobile/advertise/show";
    } else {
        engine::log("____ %s, UNKNOWN ACTION :: %s", "setUserAction", action.c_str());
        return;  // no report path for it
    }

    auto request = engine::make<HttpRequest>();
    request->setMethod(HttpRequest::Method::Post);
    request->setUrl(AppConfig::current().reportBaseUrl + path);
    request->setBody(parameter.makeParameters());
    HttpClient::getInstance()->send(request);
}
