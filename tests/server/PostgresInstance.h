#pragma once
// A throw-away PostgreSQL server for one test program: initdb and pg_ctl from Debian's
// postgresql package, in a temporary folder, on a free loopback port, trusting local logins.
// initdb refuses to run as root, so as root it runs as the package's "postgres" user.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class PostgresInstance {
  public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

    PostgresInstance() {
        if (!std::filesystem::exists(std::string(kBin) + "/initdb")) {
            why_ = "no PostgreSQL binaries in " + std::string(kBin);
            return;
        }
        char pattern[] = "/tmp/gamepack-pg-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        port_ = freePort();
        const std::string user = runAs();
        if (!user.empty() && !run("chown -R " + user + " " + dir_)) return;
        if (!run(asUser(user, std::string(kBin) + "/initdb -D " + dir_ +
                                  "/db -A trust -U gamepack"
                                  " -E UTF8 --no-sync")))
            return;
        start();
        if (!running_) why_ = "the PostgreSQL server did not start (see " + dir_ + "/log)";
    }
    ~PostgresInstance() {
        resume();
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

    // The database going away and coming back, on the same port.
    void stop() {
        resume();
        if (running_)
            run(asUser(runAs(),
                       std::string(kBin) + "/pg_ctl -D " + dir_ + "/db -m immediate -w stop"));
        running_ = false;
    }
    void start() {
        const std::string options = "-p " + std::to_string(port_) + " -k " + dir_ +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off";
        running_ = run(asUser(runAs(), std::string(kBin) + "/pg_ctl -D " + dir_ + "/db -l " + dir_ +
                                           "/log -w -o '" + options + "' start"));
    }
    // A database that hangs: every one of its processes stopped, its port still open.
    void pause() { signalAll(SIGSTOP, paused_ = processes()); }
    void resume() {
        signalAll(SIGCONT, paused_);
        paused_.clear();
    }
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
    // The postmaster (first line of its pid file) and the processes it started.
    std::vector<pid_t> processes() const {
        std::vector<pid_t> pids;
        std::ifstream pidFile(dir_ + "/db/postmaster.pid");
        pid_t master = 0;
        if (!(pidFile >> master) || master <= 0) return pids;
        pids.push_back(master);
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            // Other processes on the machine come and go: one that ended after the listing fails
            // the read (ESRCH), which getline reports as a failed stream and not by throwing.
            std::ifstream stat(entry.path() / "stat");
            std::string text;
            if (!std::getline(stat, text)) continue;
            const size_t end = text.rfind(')');
            if (end == std::string::npos) continue;
            char state = 0;
            pid_t parent = 0;
            if (std::sscanf(text.c_str() + end + 1, " %c %d", &state, &parent) == 2 &&
                parent == master)
                pids.push_back(std::stoi(name));
        }
        return pids;
    }
    static void signalAll(int signal, const std::vector<pid_t>& pids) {
        for (pid_t pid : pids)
            kill(pid, signal);
    }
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
    std::string why_ = "the PostgreSQL server was not set up";
    int port_ = 0;
    bool running_ = false;
    std::vector<pid_t> paused_;
};
