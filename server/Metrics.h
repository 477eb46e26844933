#pragma once
// What the server counts for the operator: requests by server, endpoint and status, open
// connections, report commits with their latency, database errors, pictures served and
// configuration reloads. Written out in the Prometheus text format for /metrics; the rate and
// p99 latency of the reports of the last seconds for the console. Safe from any thread.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "server/HttpObserver.h"

namespace server {

class Metrics {
  public:
    // `endpoints`: the paths counted by name; others count as "other", so no client can grow
    // the set of series. A path ending in "/" stands for every path under it.
    explicit Metrics(std::set<std::string> endpoints);

    // An observer for one HTTP server, counting under its name ("init", "report").
    std::unique_ptr<HttpObserver> observer(const std::string& serverName);

    void reportCommitted(bool stored, std::chrono::steady_clock::duration latency);
    void databaseError();
    void pictureServed();
    void configReloaded(bool accepted);

    std::string prometheusText() const;
    double reportsPerSecond() const;  // over the last complete seconds
    double reportP99Ms() const;       // of the same reports, to the upper edge of its bucket
    long long openConnections() const;

    static constexpr std::array<double, 13> kLatencyBuckets = {
        0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

  private:
    class ServerObserver;
    using Buckets = std::array<std::uint64_t, kLatencyBuckets.size() + 1>;  // the last: +Inf
    // The stored reports of one second, for the console's recent figures.
    struct Second {
        long long second = -1;
        Buckets buckets{};
        std::uint64_t count = 0;
    };
    static constexpr int kRecentSeconds = 10;

    void answered(const std::string& server, const std::string& path, int status);
    void connectionChanged(const std::string& server, int change);
    std::string endpointOf(const std::string& path) const;
    static size_t bucketOf(double seconds);
    static long long secondNow();

    const std::set<std::string> endpoints_;
    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, std::uint64_t> requests_;
    std::map<std::string, long long> connections_;
    Buckets latency_{};
    double latencySum_ = 0;
    std::uint64_t committed_ = 0, failed_ = 0, databaseErrors_ = 0, pictures_ = 0;
    std::uint64_t reloadsAccepted_ = 0, reloadsRefused_ = 0;
    std::array<Second, kRecentSeconds + 1> recent_{};
};

}  // namespace server
