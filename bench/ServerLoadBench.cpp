// The companion server under load on loopback: report throughput and latency with many
// clients, the same with a hundred trickling connections open, how fast it stops, its memory
// while 256 slow readers fetch the web build's games package; reports while other clients loop
// on /stats over a large store.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/CompanionServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The form-encoded body that sendReports posts for each request, so the reports of a run differ
// only in when they arrive.
const char* kShowBody =
    "banner=0&country=english&home=1&list=0&package=com.app&popup=0&popup_package=com.promo&"
    "os=android&language=english";

// Empties the directory before starting, so rows left by an earlier run cannot slow or speed up
// this one. Two servers must therefore not share a directory. The caller owns the result and gets
// null when the start fails; the error text is dropped.
std::unique_ptr<server::CompanionServer> startServer(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    server::ServerOptions o;
    // Port 0 lets the system choose a free port; callers read the real number back through
    // reportPort() once the server has started.
    o.initPort = 0;
    o.reportPort = 0;
    o.dataDir = dir.string();
    auto companion = std::make_unique<server::CompanionServer>(o);
    std::string error;
    if (!companion->start(error)) return nullptr;
    return companion;
}

// Connections from their own loopback addresses that send a few bytes and then nothing.
std::vector<int> openTricklers(int port, int count) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{}, remote{};
        local.sin_family = remote.sin_family = AF_INET;
        inet_pton(AF_INET, ("127.0.1." + std::to_string(1 + i)).c_str(), &local.sin_addr);
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        remote.sin_port = htons(static_cast<uint16_t>(port));
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
        // The nine bytes stop inside the request line, so the server holds a request that never
        // completes. MSG_NOSIGNAL turns a connection already closed by the peer into an error
        // instead of a SIGPIPE that would end the process.
        send(fd, "POST /rpc", 9, MSG_NOSIGNAL);
        fds.push_back(fd);
    }
    // The descriptors stay open and now belong to the caller, who must close them.
    return fds;
}

// The outcome of one or more rounds of load: wall time, one unsorted latency per request, and how
// many of those requests failed.
struct LoadResult {
    double seconds = 0;
    std::vector<double> latenciesMs;
    int failures = 0;
};

// Runs each client on its own thread with its own connection object. A thread gathers its
// latencies locally and takes the mutex once at the end, so the clients don't wait for each other
// while being timed. The threads refer to locals of this function, so they must be joined before
// it returns.
LoadResult sendReports(int port, int clients, int each) {
    LoadResult result;
    std::mutex mutex;
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            std::vector<double> mine;
            int failed = 0;
            for (int i = 0; i < each; ++i) {
                const auto begin = Clock::now();
                auto res = client.Post("/rpc/mobile/advertise/show", kShowBody, "text/plain");
                // No response at all and any status but 200 both count as failures. The latency is
                // recorded either way, so failed requests are part of the percentiles too.
                if (!res || res->status != 200) ++failed;
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
            }
            std::lock_guard lock(mutex);
            result.latenciesMs.insert(result.latenciesMs.end(), mine.begin(), mine.end());
            result.failures += failed;
        });
    }
    for (auto& t : threads)
        t.join();
    // Runs from before the first thread is created until the slowest client is done, thread
    // start-up included.
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

// Takes the values by copy, so sorting leaves the caller's order alone. p is a fraction: with
// 30,000 values, 0.50 picks index 15,000, and 1.0 would give 30,000, which is held to the last
// index, 29,999.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// 50 clients x 200 reports in each iteration, each acknowledged only once committed.
LoadResult runIterations(benchmark::State& state, int port) {
    LoadResult total;
    for (auto _ : state) {
        LoadResult r = sendReports(port, 50, 200);
        // The benchmarks that call this must be registered with UseManualTime, or this value is
        // not the time reported.
        state.SetIterationTime(r.seconds);
        total.seconds += r.seconds;
        total.failures += r.failures;
        total.latenciesMs.insert(total.latenciesMs.end(), r.latenciesMs.begin(),
                                 r.latenciesMs.end());
    }
    return total;
}

void countReports(benchmark::State& state, const LoadResult& total) {
    state.counters["reports_per_s"] = double(total.latenciesMs.size()) / total.seconds;
    state.counters["p50_ms"] = percentile(total.latenciesMs, 0.50);
    state.counters["p99_ms"] = percentile(total.latenciesMs, 0.99);
    state.counters["failures"] = total.failures;
}

// The trickling connections are opened before the load and closed only after the server has
// stopped, so both the latencies and stop_ms are measured with them still connected.
void BM_ReportThroughput(benchmark::State& state) {
    const int tricklers = int(state.range(0));
    auto companion = startServer(std::filesystem::temp_directory_path() / "bench-server-load");
    if (!companion) {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<int> open = openTricklers(companion->reportPort(), tricklers);
    const LoadResult total = runIterations(state, companion->reportPort());
    countReports(state, total);
    const auto stopStart = Clock::now();
    companion->stop();
    state.counters["stop_ms"] =
        std::chrono::duration<double, std::milli>(Clock::now() - stopStart).count();
    for (int fd : open)
        close(fd);
}
BENCHMARK(BM_ReportThroughput)
    ->Arg(0)
    ->Arg(100)
    ->ArgName("trickling")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Stores `count` reports through the store's group commit and waits for the last commit.
void fillStore(server::ReportStore& store, int count) {
    // Counts down once per report whatever its outcome. The callbacks hold a reference to this
    // local, so the function must not return before it reaches zero.
    std::atomic<int> left{count};
    for (int i = 0; i < count; ++i) {
        server::Report r;
        // Of 200,000 reports 20,000 are clicks. Their indexes are multiples of ten, so i % 4 is 0
        // or 2 and clicks fall on only two of the four targets.
        r.action = i % 10 == 0 ? "click" : "show";
        r.package = "com.app";
        r.target = "com.promo" + std::to_string(i % 4);
        // One second apart, so 200,000 reports span a little over two days.
        r.timeMs = 1'700'000'000'000LL + i * 1000LL;
        store.add(std::move(r), [&left](server::ReportStore::Outcome) { --left; });
    }
    while (left > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Clients that ask for /stats as fast as they are answered until `stop`.
std::vector<std::thread> loopOnStats(int port, int clients, std::atomic<bool>& stop,
                                     std::atomic<long>& answered) {
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, port] {
            // The port is captured by value because the parameter is gone once loopOnStats
            // returns, while the threads run on. stop and answered are the caller's and must
            // outlive the threads.
            httplib::Client client("127.0.0.1", port);
            while (!stop)
                if (auto res = client.Get("/stats"); res && res->status == 200) ++answered;
        });
    return threads;
}

// 50 clients x 200 reports over 200,000 stored rows, with 0 or 16 clients looping on /stats.
void BM_ReportsWhileStatsLoop(benchmark::State& state) {
    const int statsClients = int(state.range(0));
    auto companion = startServer(std::filesystem::temp_directory_path() / "bench-server-stats");
    if (!companion) {
        state.SkipWithError("the server did not start");
        return;
    }
    fillStore(companion->reports(), 200'000);
    std::atomic<bool> stop{false};
    std::atomic<long> statsAnswered{0};
    auto loopers = loopOnStats(companion->reportPort(), statsClients, stop, statsAnswered);
    const LoadResult total = runIterations(state, companion->reportPort());
    // Must come before the joins, since the loopers end only when they see it. Each one looks
    // between requests, so a join may wait for the answer under way.
    stop = true;
    for (auto& t : loopers)
        t.join();
    countReports(state, total);
    state.counters["stats_per_s"] = double(statsAnswered) / total.seconds;
    companion->stop();
}
BENCHMARK(BM_ReportsWhileStatsLoop)
    ->Arg(0)
    ->Arg(16)
    ->ArgName("stats_clients")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Resident memory of this process from /proc/self/status ("VmRSS" or the peak "VmHWM"), in MB.
double residentMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    // The field must open the line. stod skips the blanks and stops at the unit, so "VmRSS:
    // 102400 kB" gives 100. A field that isn't found gives 0.
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

// 256 readers on slow lines (a 16 KiB receive buffer, 16 KiB taken every 50 ms each) of a
// 16 MiB games package for three seconds: the server's memory must not grow with them (goal:
// under 100 MB resident at the peak). The peak is reset first, so it is this case's own.
void BM_SlowReadersOfTheGamesPackage(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "bench-server-slow-readers";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "web");
    {
        // The fixed seed gives the same bytes on every run. The inner block frees this 16 MiB copy
        // before the server starts, as the memory measured later is that of the whole process, and
        // the temporary stream is closed by then as well.
        std::string package(16 * 1024 * 1024, '\0');
        std::mt19937 random(3);
        for (char& c : package)
            c = static_cast<char>(random());
        std::ofstream(dir / "web" / "gamepack-games.data", std::ios::binary) << package;
    }
    server::ServerOptions o;
    o.initPort = 0;
    o.reportPort = 0;
    o.dataDir = (dir / "data").string();
    o.webRoot = (dir / "web").string();
    server::CompanionServer companion(o);
    std::string error;
    if (!companion.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr int kReaders = 256;
    double peakMb = 0, readMb = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
        std::vector<int> fds;
        for (int i = 0; i < kReaders; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            // Set before connect, because the TCP window scale is agreed during the handshake.
            int small = 16 * 1024;
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            sockaddr_in local{}, remote{};
            local.sin_family = remote.sin_family = AF_INET;
            inet_pton(AF_INET, ("127.0.2." + std::to_string(1 + i / 64)).c_str(), &local.sin_addr);
            inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
            remote.sin_port = htons(static_cast<uint16_t>(companion.initPort()));
            bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
            connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
            const std::string request = "GET /gamepack-games.data HTTP/1.1\r\nHost: x\r\n\r\n";
            send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            fds.push_back(fd);
        }
        const auto start = Clock::now();
        size_t bytes = 0;
        std::vector<char> piece(16 * 1024);
        while (Clock::now() - start < std::chrono::seconds(3)) {
            for (int fd : fds) {
                // MSG_DONTWAIT keeps a reader with nothing waiting from holding up the others;
                // that and a closed connection add no bytes. With at most 60 rounds in three
                // seconds, a reader takes no more than 960 KiB, so none reaches the end of the
                // package.
                const ssize_t n = recv(fd, piece.data(), piece.size(), MSG_DONTWAIT);
                if (n > 0) bytes += size_t(n);
            }
            peakMb = std::max(peakMb, residentMb("VmHWM"));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        readMb += double(bytes) / (1024 * 1024);
        for (int fd : fds)
            close(fd);
    }
    state.counters["readers"] = kReaders;
    state.counters["read_mb"] = readMb;
    state.counters["rss_peak_mb"] = peakMb;
    // Gives the server a moment to notice the closed connections before the remaining memory is
    // read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    state.counters["rss_after_mb"] = residentMb("VmRSS");
    // The server's data and web folders lie under dir, so it stops before they are deleted.
    companion.stop();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SlowReadersOfTheGamesPackage)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
