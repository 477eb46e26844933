/*
 * Checks text by its form alone, without looking at the disk or network.
 */
#include "host/HostInputs.h"

namespace host {

namespace {
bool hasScheme(const std::string& link, std::initializer_list<const char*> schemes) {
    // A C string ends at the first NUL, so the opener would get less than was checked.
    if (link.find('\0') != std::string::npos) return false;
    for (const char* scheme : schemes) {
        if (link.rfind(scheme, 0) == 0) return true;
    }
    return false;
}
}  // namespace

bool HostInputs::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    // The explicit length 3 keeps the NUL in the set of forbidden characters.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool HostInputs::isWebLink(const std::string& link) {
    return hasScheme(link, {"http://", "https://"});
}

bool HostInputs::isOpenableLink(const std::string& link) {
    return hasScheme(link, {"http://", "https://", "market://"});
}

}  // namespace host
