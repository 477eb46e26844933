/*
 * Loads the operator's token from a file and checks Authorization headers against it. fromFile
 * trims the first line and throws rather than yield an empty token; allows matches the scheme,
 * then compares the rest byte by byte.
 */
#include "server/AdminAuth.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace server {

namespace {
const char* kSpace = " \t\r\n";

// Every byte of `expected` is looked at whatever `given` holds; only the lengths may differ.
bool sameInConstantTime(const std::string& given, const std::string& expected) {
    // Differences are only ever OR-ed in, so a length mismatch noted here cannot be cleared later.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Past the end of `given` a 0 stands in, which keeps the index in bounds while the loop
        // still runs its full length.
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= static_cast<unsigned char>(g ^ static_cast<unsigned char>(expected[i]));
    }
    return difference == 0;
}
}  // namespace

AdminAuth AdminAuth::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the admin token file " + path);
    struct stat info {};
    // Open permissions only cause a warning; the token is still loaded.
    if (stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        std::fprintf(stderr, "gamepack-server: warning: other users may read %s (chmod 600 it)\n",
                     path.c_str());
    std::string line;
    std::getline(in, line);
    const size_t first = line.find_first_not_of(kSpace);
    if (first == std::string::npos)
        throw std::runtime_error("the admin token file " + path + " holds no token");
    const size_t last = line.find_last_not_of(kSpace);
    // For " abc \r", first is 1 and last is 3, so three characters remain: "abc".
    return AdminAuth(line.substr(first, last - first + 1));
}

bool AdminAuth::allows(const std::string& authorization) const {
    const std::string scheme = "Bearer ";
    if (authorization.size() < scheme.size()) return false;
    // The scheme is case-insensitive; the token is not.
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(authorization[i])) !=
            std::tolower(static_cast<unsigned char>(scheme[i])))
            return false;
    return sameInConstantTime(authorization.substr(scheme.size()), token_);
}

}  // namespace server
