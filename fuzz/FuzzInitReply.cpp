// The init-data reply through the real client: stored into the shared state, the popup
// schedule written, the picture queue filled (nothing is fetched: the queue is cleared).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Classes/CommonRPC.h"
#include "Classes/Util.h"
#include "FuzzSetup.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFolder();
    engine::HttpResult result;
    result.succeeded = true;
    result.statusCode = 200;
    result.body.assign(reinterpret_cast<const char*>(data),
                       reinterpret_cast<const char*>(data) + size);
    auto response = engine::make<engine::HttpResponse>(engine::make<engine::HttpRequest>(), result);
    CommonRPC* rpc = CommonRPC::getInstance();
    rpc->imageDownloadQueue.clear();
    rpc->setCallback(nullptr);
    // Pictures are not fetched: the queue is emptied before the client would send a request.
    rpc->onHttpInitResultData(nullptr, response);
    rpc->imageDownloadQueue.clear();
    Util::getInstance()->isTimeToShowPopup();
    return 0;
}
