#pragma once
// What a host bridge accepts from the app before it touches the user's files or opens a page:
// bare file names (a name becomes a path on the user's disk) and links of known schemes (a
// link is handed to the desktop's opener or the browser).

#include <string>

namespace host {

class HostInputs {
  public:
    // A bare file name: no folder separators, no "..", no NUL, not empty.
    static bool isPlainFileName(const std::string& name);
    static bool isWebLink(const std::string& link);       // http and https
    static bool isOpenableLink(const std::string& link);  // web links and store links
};

}  // namespace host
