#pragma once
// The client of all server traffic: the init-data request and its reply, the queue of
// promotion pictures fetched into the writable directory, and the fire-and-forget ad reports.
// One instance, created on first use and kept for the life of the process. Main thread only:
// the engine's HTTP client delivers every reply there.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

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

    void requestImageDownload();  // fetches the front picture, or reports success when none
    void resultImageDownload(engine::HttpClient* client,
                             engine::Ref<engine::HttpResponse> response);

    // One impression ("show") or click ("click") report; the answer is ignored.
    void setUserAction(const std::string& action, const std::string& package,
                       const std::string& country, int home, int list, int banner, int popup,
                       const std::string& target);

    // A derived picture name that stays inside the writable directory.
    static constexpr size_t kMaxPopups = 20;  // popups kept (and pictures fetched) of a reply
    static bool isSafePictureName(const std::string& name);
    static bool isPicture(const std::vector<char>& body);  // stored only when it decodes

    std::vector<std::string> imageDownloadQueue;  // front first; survives between requests
    ResultCallback resultCallback;                // told once per start-up flow; may be empty

    explicit CommonRPC(Key) {}

  private:
    void report(bool succeeded);
    bool storeReply(const std::string& body);
    void applyAdSwitches();
    bool writePicture(const std::string& name, const std::vector<char>& bytes);

    // HTTP callbacks hold this weakly: a reply arriving after destroyInstance() is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
