#include "server/Metrics.h"

#include <algorithm>
#include <sstream>

namespace server {

class Metrics::ServerObserver : public HttpObserver {
  public:
    ServerObserver(Metrics& metrics, std::string name)
        : metrics_(metrics), name_(std::move(name)) {}
    void connectionOpened() override { metrics_.connectionChanged(name_, 1); }
    void connectionClosed() override { metrics_.connectionChanged(name_, -1); }
    void answered(const std::string& path, int status) override {
        metrics_.answered(name_, path, status);
    }

  private:
    Metrics& metrics_;
    std::string name_;
};

namespace {
// A label value as the text format wants it: backslash, quote and newline escaped.
std::string label(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

void header(std::ostringstream& out, const char* name, const char* type, const char* help) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
}
}  // namespace

Metrics::Metrics(std::set<std::string> endpoints) : endpoints_(std::move(endpoints)) {}

std::unique_ptr<HttpObserver> Metrics::observer(const std::string& serverName) {
    {
        std::lock_guard lock(mutex_);
        connections_[serverName];  // listed from the start, at 0
    }
    return std::make_unique<ServerObserver>(*this, serverName);
}

std::string Metrics::endpointOf(const std::string& path) const {
    if (endpoints_.count(path)) return path;
    for (const std::string& endpoint : endpoints_)
        if (endpoint.back() == '/' && path.rfind(endpoint, 0) == 0) return endpoint;
    return "other";
}

void Metrics::answered(const std::string& server, const std::string& path, int status) {
    const std::string endpoint = endpointOf(path);
    std::lock_guard lock(mutex_);
    ++requests_[{server, endpoint, status}];
}

void Metrics::connectionChanged(const std::string& server, int change) {
    std::lock_guard lock(mutex_);
    connections_[server] += change;
}

size_t Metrics::bucketOf(double seconds) {
    return size_t(std::lower_bound(kLatencyBuckets.begin(), kLatencyBuckets.end(), seconds) -
                  kLatencyBuckets.begin());
}

long long Metrics::secondNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

void Metrics::reportCommitted(bool stored, std::chrono::steady_clock::duration latency) {
    const double seconds = std::chrono::duration<double>(latency).count();
    const size_t bucket = bucketOf(seconds);
    const long long now = secondNow();
    std::lock_guard lock(mutex_);
    if (!stored) {
        ++failed_;
        ++databaseErrors_;
        return;
    }
    ++committed_;
    ++latency_[bucket];
    latencySum_ += seconds;
    Second& slot = recent_[size_t(now % long(recent_.size()))];
    if (slot.second != now) slot = Second{now, {}, 0};
    ++slot.buckets[bucket];
    ++slot.count;
}

void Metrics::databaseError() {
    std::lock_guard lock(mutex_);
    ++databaseErrors_;
}

void Metrics::pictureServed() {
    std::lock_guard lock(mutex_);
    ++pictures_;
}

void Metrics::configReloaded(bool accepted) {
    std::lock_guard lock(mutex_);
    ++(accepted ? reloadsAccepted_ : reloadsRefused_);
}

double Metrics::reportsPerSecond() const {
    const long long now = secondNow();
    std::lock_guard lock(mutex_);
    std::uint64_t count = 0;
    for (const Second& s : recent_)
        if (s.second < now && s.second >= now - kRecentSeconds) count += s.count;
    return double(count) / kRecentSeconds;
}

double Metrics::reportP99Ms() const {
    const long long now = secondNow();
    Buckets merged{};
    std::uint64_t count = 0;
    {
        std::lock_guard lock(mutex_);
        for (const Second& s : recent_) {
            if (s.second < now - kRecentSeconds) continue;
            for (size_t i = 0; i < merged.size(); ++i)
                merged[i] += s.buckets[i];
            count += s.count;
        }
    }
    if (count == 0) return 0;
    std::uint64_t seen = 0;
    for (size_t i = 0; i < kLatencyBuckets.size(); ++i) {
        seen += merged[i];
        if (double(seen) >= 0.99 * double(count)) return kLatencyBuckets[i] * 1000;
    }
    return kLatencyBuckets.back() * 1000;  // beyond the last edge: at least that
}

long long Metrics::openConnections() const {
    std::lock_guard lock(mutex_);
    long long open = 0;
    for (const auto& [server, count] : connections_)
        open += count;
    return open;
}

std::string Metrics::prometheusText() const {
    std::lock_guard lock(mutex_);
    std::ostringstream out;
    header(out, "gamepack_http_requests_total", "counter", "HTTP requests answered.");
    for (const auto& [key, count] : requests_)
        out << "gamepack_http_requests_total{server=\"" << label(std::get<0>(key))
            << "\",endpoint=\"" << label(std::get<1>(key)) << "\",status=\"" << std::get<2>(key)
            << "\"} " << count << '\n';
    header(out, "gamepack_open_connections", "gauge", "Connections open now.");
    for (const auto& [server, count] : connections_)
        out << "gamepack_open_connections{server=\"" << label(server) << "\"} " << count << '\n';
    header(out, "gamepack_reports_total", "counter", "Reports answered, by whether stored.");
    out << "gamepack_reports_total{result=\"stored\"} " << committed_ << '\n';
    out << "gamepack_reports_total{result=\"failed\"} " << failed_ << '\n';
    header(out, "gamepack_report_commit_seconds", "histogram",
           "Time from a report's arrival to its commit.");
    std::uint64_t cumulative = 0;
    for (size_t i = 0; i < kLatencyBuckets.size(); ++i) {
        cumulative += latency_[i];
        out << "gamepack_report_commit_seconds_bucket{le=\"" << kLatencyBuckets[i] << "\"} "
            << cumulative << '\n';
    }
    cumulative += latency_.back();
    out << "gamepack_report_commit_seconds_bucket{le=\"+Inf\"} " << cumulative << '\n';
    out << "gamepack_report_commit_seconds_sum " << latencySum_ << '\n';
    out << "gamepack_report_commit_seconds_count " << cumulative << '\n';
    header(out, "gamepack_database_errors_total", "counter",
           "Database operations that failed (each report not stored counts once).");
    out << "gamepack_database_errors_total " << databaseErrors_ << '\n';
    header(out, "gamepack_pictures_served_total", "counter", "Promotion pictures sent.");
    out << "gamepack_pictures_served_total " << pictures_ << '\n';
    header(out, "gamepack_config_reloads_total", "counter",
           "Configuration files read while running, by whether taken.");
    out << "gamepack_config_reloads_total{result=\"accepted\"} " << reloadsAccepted_ << '\n';
    out << "gamepack_config_reloads_total{result=\"refused\"} " << reloadsRefused_ << '\n';
    return out.str();
}

}  // namespace server
