// The companion server's reader of report bodies (form-encoded pairs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/FormBody.h"
#include "server/ReportStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    // A body that parses is read as both report kinds, so one input reaches the "show" and the
    // "click" rules; one that does not parse ends here.
    if (auto form = server::FormBody::parse(body)) {
        server::Report report;
        std::string error;
        server::ReportStore::fromForm("show", *form, report, error);
        server::ReportStore::fromForm("click", *form, report, error);
    }
    return 0;
}
