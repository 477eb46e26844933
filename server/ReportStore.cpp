/*
 * Queues reports from many threads and writes them from one. The writer takes everything queued so
 * far as one batch, commits it and then tells each report's callback whether it was stored, so a
 * slow commit simply makes the next batch larger. A mutex guards the queue and the closing flag.
 * close() lets the writer drain the queue before joining it, and later reports are refused.
 */
#include "server/ReportStore.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace server {

namespace {
// The whole value must be a decimal int: "12" and "-3" pass, while "12x", "+5", an empty value and
// one too large for int fail.
bool readInt(const std::map<std::string, std::string>& form, const char* key, int& out) {
    auto it = form.find(key);
    if (it == form.end()) return false;
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool readText(const std::map<std::string, std::string>& form, const char* key, std::string& out) {
    auto it = form.find(key);
    if (it == form.end()) return false;
    out = it->second;
    return true;
}
}  // namespace

ReportStore::ReportStore(const std::string& dataDir, const std::string& databaseUrl)
    : db_(ReportDatabase::open(databaseUrl, dataDir)) {
    // Started last, once the database is open; if opening throws, there is no thread to join.
    writer_ = std::thread([this] { writeLoop(); });
}

ReportStore::~ReportStore() {
    close();
}

void ReportStore::close() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the lock so that the writer cannot miss it between testing its condition and
        // going to sleep.
        closing_ = true;
    }
    queued_.notify_all();
    if (writer_.joinable()) writer_.join();
}

bool ReportStore::fromForm(const std::string& action,
                           const std::map<std::string, std::string>& form, Report& out,
                           std::string& error) {
    out = Report{};
    out.action = action;
    const char* targetKey = action == "click" ? "click_package" : "popup_package";
    // Stops at the first bad field, so `out` may be partly filled when the result is false.
    bool ok = readText(form, "package", out.package) && readText(form, "country", out.country) &&
              readInt(form, "home", out.home) && readInt(form, "list", out.list) &&
              readInt(form, "banner", out.banner) && readInt(form, "popup", out.popup) &&
              readText(form, targetKey, out.target) && readText(form, "os", out.os) &&
              readText(form, "language", out.language);
    if (!ok)
        error = std::string(
                    "missing or malformed field (expects package, country, home, list, "
                    "banner, popup, ") +
                targetKey + ", os, language)";
    return ok;
}

void ReportStore::add(Report report, Committed committed) {
    {
        std::lock_guard lock(queueMutex_);
        if (!closing_) {
            queue_.push_back({std::move(report), std::move(committed)});
            queued_.notify_one();
            return;
        }
    }
    // Called after the lock is released, so the callback may use the store again.
    committed(false);
}

// Blocks until the writer has dealt with the report. A commit callback must not call this on an
// open store: it runs on the writer thread, which would wait for itself.
bool ReportStore::add(const Report& report) {
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false, stored = false;
    add(report, [&](bool ok) {
        std::lock_guard lock(doneMutex);
        stored = ok;
        done = true;
        // Signalled under the lock, so the waiting caller cannot return and destroy these locals
        // while they are still in use.
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
    return stored;
}

void ReportStore::writeLoop() {
    for (;;) {
        std::vector<Pending> batch;
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;  // closing with nothing left
            batch.swap(queue_);
        }
        // Runs without the queue lock, so add() does not wait for the database.
        const bool stored = commit(batch);
        for (const Pending& pending : batch)
            pending.committed(stored);
    }
}

bool ReportStore::commit(const std::vector<Pending>& batch) {
    std::vector<const Report*> reports;
    // The pointers refer into `batch`, which stays unchanged until the insert returns.
    reports.reserve(batch.size());
    for (const Pending& pending : batch)
        reports.push_back(&pending.report);
    try {
        db_->insert(reports);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gamepack-server: %zu reports not stored: %s\n", batch.size(),
                     e.what());
        // A failed batch is not queued again; each of its callbacks gets false.
        return false;
    }
}

// Reads the database directly, so reports still in the queue are not included.
std::vector<Report> ReportStore::all() {
    return db_->all();
}

std::vector<ReportTotal> ReportStore::totals() {
    return db_->totals();
}

}  // namespace server
