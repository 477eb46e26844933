#pragma once
// The client of all server traffic: the init-data request and its reply, the queue of
// promotion pictures fetched into their own folder of the writable directory, and the
// fire-and-forget ad reports. One instance, created on first use and kept for the life of the
// process. Main thread only: the engine's HTTP client delivers every reply there (a downloaded
// picture is checked before, on the client's network thread).

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class CommonRPC {
    struct Key {  // only getInstance() makes the client
        explicit Key() = default;
    };

  public:
    using ResultCallback = std::function<void(bool succeeded)>;

    static CommonRPC* _instance;
    static CommonRPC* getInstance();  // creates _instance on first use
    static void destroyInstance();    // tests only: replies still on their way are dropped

    void startNetwork(ResultCallback callback);  // sets the callback, then requestInitData()
    void setCallback(ResultCallback callback);   // replaces the callback only
    void requestInitData();                      // POSTs the package name to the init server
    void onHttpInitResultData(engine::HttpClient* client,
                              engine::Ref<engine::HttpResponse> response);

    // Fetches the queued pictures a few at a time within one budget, then reports success;
    // what the budget leaves is fetched at the next start.
    void requestImageDownload();
    void resultImageDownload(engine::HttpClient* client,
                             engine::Ref<engine::HttpResponse> response);

    // One impression ("show") or click ("click") report; the answer is ignored.
    void setUserAction(const std::string& action, const std::string& package,
                       const std::string& country, int home, int list, int banner, int popup,
                       const std::string& target);

    // A derived picture name that stays inside the writable directory.
    static constexpr size_t kMaxPopups = 20;     // popups kept (and pictures fetched) of a reply
    static constexpr int kParallelPictures = 3;  // on HTTP lanes 1..3, beside the init and reports
    static bool isSafePictureName(const std::string& name);
    // Where the picture of a URL is stored and read: a folder of its own, so that no server
    // can replace a file the app reads for anything else; empty for an unsafe name.
    static std::string picturePath(const std::string& url);
    static std::string picturesFolder();  // writable path + "promotions/"
    // Why the bytes are no picture to store, or empty when they are one: a PNG or JPEG within
    // the size limit, no larger than its pixels could need, that decodes whole. Any thread.
    static std::string pictureProblem(const std::vector<char>& body);

    std::vector<std::string> imageDownloadQueue;    // front first; survives between requests
    ResultCallback resultCallback;                  // told once per start-up flow; may be empty
    std::chrono::milliseconds pictureBudget{4000};  // the whole queue's time in one start-up

    explicit CommonRPC(Key) {}

  private:
    struct PictureFetch {
        std::string url;
        engine::Ref<engine::HttpRequest> request;
        int lane = 0;
    };

    void report(bool succeeded);
    bool storeReply(const std::string& body);
    void applyAdSwitches();
    void startPictures();
    void sendPicture(const std::string& url);
    int freeLane() const;
    void finishPicturesWhenDone();
    void storePicture(const std::string& url, const std::vector<char>& bytes);
    bool writePicture(const std::string& name, const std::vector<char>& bytes);

    bool picturesRunning_ = false;
    std::chrono::steady_clock::time_point pictureDeadline_;
    std::vector<PictureFetch> fetching_;

    // HTTP callbacks hold this weakly: a reply arriving after destroyInstance() is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
