/*
 * Builds a private database cluster in the constructor and tears it down in the destructor, so the
 * object's lifetime is the server's. Setup goes folder, port, cluster, start, and gives up at the
 * first step that fails. Callers check running() before using url(), and whyNot() gives the reason
 * to show when it is false. Commands pass through asUser(), which adds the user switch when one is
 * needed, and run(), which reduces them to success or failure.
 */
#pragma once
// A throw-away PostgreSQL server for one test program: initdb and pg_ctl from Debian's
// postgresql package, in a temporary folder, on a free loopback port, trusting local logins.
// initdb refuses to run as root, so as root it runs as the package's "postgres" user.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class PostgresInstance {
  public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

    PostgresInstance() {
        if (!std::filesystem::exists(std::string(kBin) + "/initdb")) {
            why_ = "no PostgreSQL binaries in " + std::string(kBin);
            return;
        }
        // mkdtemp writes the final name into this array, so it can't be a string literal. dir_ is
        // set only after it succeeds, which keeps the destructor from removing a folder that was
        // never made.
        char pattern[] = "/tmp/gamepack-pg-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        port_ = freePort();
        const std::string user = runAs();
        // mkdtemp gives the folder to root with access for its owner alone, so the other user
        // could not create the cluster in it.
        if (!user.empty() && !run("chown -R " + user + " " + dir_)) return;
        if (!run(asUser(user, std::string(kBin) + "/initdb -D " + dir_ +
                                  "/db -A trust -U gamepack"
                                  " -E UTF8 --no-sync")))
            return;
        const std::string options = "-p " + std::to_string(port_) + " -k " + dir_ +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off";
        // -w makes pg_ctl wait for the server to come up, so url() can be used as soon as running_
        // is true. The single quotes keep the options together as one -o argument.
        running_ = run(asUser(user, std::string(kBin) + "/pg_ctl -D " + dir_ + "/db -l " + dir_ +
                                        "/log -w -o '" + options + "' start"));
        if (!running_) why_ = "the PostgreSQL server did not start (see " + dir_ + "/log)";
    }
    ~PostgresInstance() {
        if (running_)
            run(asUser(runAs(),
                       std::string(kBin) + "/pg_ctl -D " + dir_ + "/db -m immediate stop"));
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    PostgresInstance(const PostgresInstance&) = delete;
    PostgresInstance& operator=(const PostgresInstance&) = delete;

    bool running() const { return running_; }
    const std::string& whyNot() const { return why_; }
    std::string url() const {
        return "postgresql://gamepack@127.0.0.1:" + std::to_string(port_) + "/postgres";
    }

  private:
    static bool run(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }
    // The user the server runs as: ourselves, unless we are root.
    static std::string runAs() { return geteuid() == 0 ? "postgres" : ""; }
    static std::string asUser(const std::string& user, const std::string& command) {
        return user.empty() ? command : "runuser -u " + user + " -- " + command;
    }
    // Binding to port 0 makes the system choose a port, which getsockname reads back. The socket
    // is closed so that the server can bind that port itself.
    static int freePort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        close(fd);
        return ntohs(a.sin_port);
    }

    std::string dir_;
    // Stays as the reason when setup returns early without setting its own, for example when
    // initdb fails.
    std::string why_ = "the PostgreSQL server was not set up";
    int port_ = 0;
    bool running_ = false;
};
