#pragma once
// The built server program as a child process: started on ports the system picks, which it
// names in the first line it prints.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

struct ServerProcess {
    pid_t pid = 0;
    int initPort = 0, reportPort = 0;
};

// Starts the server with `options` after its two ports; use in ASSERT_NO_FATAL_FAILURE.
inline void startServerProcess(const std::vector<std::string>& options, ServerProcess& process) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {GAMEPACK_SERVER_BIN, "--init-port", "0", "--report-port", "0"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&process.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char line[128] = {};
    ASSERT_GT(read(out[0], line, sizeof line - 1), 0);
    close(out[0]);
    ASSERT_EQ(
        std::sscanf(line, "init-port=%d report-port=%d", &process.initPort, &process.reportPort),
        2);
}
