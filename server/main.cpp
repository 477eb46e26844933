// gamepack-server: serves init data, promotion pictures and ad reports on 127.0.0.1 until
// SIGINT or SIGTERM; SIGHUP reads the configuration file again. The first line of standard output
// names the ports in use; with a web folder the second names the page's address.

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "server/CompanionServer.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(server::ServerOptions::usage(), stdout);
        return 0;
    }
    std::string error;
    auto options = server::ServerOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "gamepack-server: %s\n%s", error.c_str(),
                     server::ServerOptions::usage());
        return 2;
    }

    // Signals are taken by sigwait below, never by a handler on a server thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        server::CompanionServer companion(*options);
        if (!companion.start(error)) {
            std::fprintf(stderr, "gamepack-server: %s\n", error.c_str());
            return 1;
        }
        std::printf("init-port=%d report-port=%d\n", companion.initPort(), companion.reportPort());
        if (!options->webRoot.empty())
            std::printf("web=http://%s:%d/\n", options->bindAddress.c_str(), companion.initPort());
        std::fflush(stdout);
        int received = 0;
        while (sigwait(&signals, &received) == 0 && received == SIGHUP)
            companion.reloadConfig("SIGHUP");
        std::fprintf(stderr, "gamepack-server: stopping on signal %d\n", received);
        companion.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gamepack-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
