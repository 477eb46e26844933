/*
 * Puts reports into the database through one writer thread and answers queued queries on one
 * reader thread. add() queues a report; the writer takes the whole queue as one batch, inserts it
 * and passes the outcome to each report's callback. read() and the totals() that takes a callback
 * queue work for the reader in the same way. One mutex guards the queues, the closing flag and the
 * count of running threads.
 */
#include "server/ReportStore.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace server {

namespace {
// The whole value must be a number that fits an int: "12a" stops at the a and fails, as do an
// empty value and one that overflows.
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

ReportStore::ReportStore(const std::string& dataDir, const std::string& databaseUrl,
                         std::chrono::milliseconds deadline)
    : db_(ReportDatabase::open(databaseUrl, dataDir, deadline)) {
    // Set before the threads start, since each takes itself off the count as it ends.
    threadsRunning_ = 2;
    writer_ = std::thread([this] { writeLoop(); });
    reader_ = std::thread([this] { readLoop(); });
}

ReportStore::~ReportStore() {
    close();
}

// Gives both threads one second to finish, then interrupts the database so that a hanging call
// fails and the joins can end. A second call finds no thread left to join. A callback running on
// either thread must not call this: the thread would join itself.
void ReportStore::close() {
    std::unique_lock lock(queueMutex_);
    closing_ = true;
    queued_.notify_all();
    totalsQueued_.notify_all();
    if (!threadEnded_.wait_for(lock, std::chrono::seconds(1),
                               [this] { return threadsRunning_ == 0; }))
        db_->interrupt();
    // The threads need this mutex to end, so joining with it held would hang.
    lock.unlock();
    if (writer_.joinable()) writer_.join();
    if (reader_.joinable()) reader_.join();
}

bool ReportStore::fromForm(const std::string& action,
                           const std::map<std::string, std::string>& form, Report& out,
                           std::string& error) {
    // A form that fails leaves `out` filled up to the first bad field.
    out = Report{};
    out.action = action;
    const char* targetKey = action == "click" ? "click_package" : "popup_package";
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
    // Outside the lock, so the callback may call the store again.
    committed(Outcome::NotStored);
}

// Blocks until the report's batch is settled; an unknown outcome counts as false. On the writer
// thread it would wait for itself for ever.
bool ReportStore::add(const Report& report) {
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false, stored = false;
    // The locals captured by reference outlive the callback because this call waits for `done`.
    // Notifying under the lock keeps the waiter from returning, and destroying the signal, too
    // early.
    add(report, [&](Outcome outcome) {
        std::lock_guard lock(doneMutex);
        stored = outcome == Outcome::Stored;
        done = true;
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
            // Tests the queue, not the flag: reports queued before closing still get their insert
            // and their answer.
            if (queue_.empty()) {  // closing with nothing left
                --threadsRunning_;
                threadEnded_.notify_all();
                return;
            }
            // Reports that arrive during an insert gather in the queue and go into the next
            // transaction together.
            batch.swap(queue_);
        }
        const Outcome outcome = commit(batch);
        for (const Pending& pending : batch)
            pending.committed(outcome);
    }
}

void ReportStore::readLoop() {
    for (;;) {
        std::vector<Totals> waiting;
        std::vector<Read> reads;
        {
            std::unique_lock lock(queueMutex_);
            totalsQueued_.wait(lock, [this] {
                return closing_ || !totalsWanted_.empty() || !readsWanted_.empty();
            });
            // Taken before the closing test, so requests still queued at the stop are answered
            // too, though without a query.
            waiting.swap(totalsWanted_);
            reads.swap(readsWanted_);
            if (closing_) {
                --threadsRunning_;
                threadEnded_.notify_all();
                lock.unlock();
                for (const Totals& answer : waiting)
                    answer(std::nullopt);
                for (const Read& job : reads)
                    job(false);
                return;
            }
        }
        // One query serves all who asked meanwhile.
        if (!waiting.empty()) answerTotals(waiting);
        for (const Read& job : reads)
            job(true);
    }
}

void ReportStore::answerTotals(const std::vector<Totals>& waiting) {
    std::optional<std::vector<ReportTotal>> totals;
    try {
        totals = db_->totals();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gamepack-server: no totals: %s\n", e.what());
    }
    for (const Totals& answer : waiting)
        answer(totals);
}

// False when the store is closing: the caller then answers itself.
template <typename Job>
bool ReportStore::queueForReader(std::vector<Job>& wanted, Job& job) {
    std::lock_guard lock(queueMutex_);
    if (closing_) return false;
    // Moved only once accepted: on false the caller still holds the job and can answer it.
    wanted.push_back(std::move(job));
    totalsQueued_.notify_one();
    return true;
}

void ReportStore::read(Read job) {
    if (!queueForReader(readsWanted_, job)) job(false);
}

void ReportStore::totals(Totals answer) {
    if (!queueForReader(totalsWanted_, answer)) answer(std::nullopt);
}

ReportStore::Outcome ReportStore::commit(const std::vector<Pending>& batch) {
    std::vector<const Report*> reports;
    reports.reserve(batch.size());
    for (const Pending& pending : batch)
        reports.push_back(&pending.report);
    // CommitUnknown is itself a std::runtime_error, so its handler must come first.
    try {
        db_->insert(reports);
        return Outcome::Stored;
    } catch (const CommitUnknown& e) {
        std::fprintf(stderr, "gamepack-server: %zu reports perhaps not stored: %s\n", batch.size(),
                     e.what());
        return Outcome::Unknown;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gamepack-server: %zu reports not stored: %s\n", batch.size(),
                     e.what());
        return Outcome::NotStored;
    }
}

// Runs on the caller's thread, past the reader's queue, and lets database errors through.
std::vector<Report> ReportStore::all() {
    return db_->all();
}

std::vector<ReportTotal> ReportStore::totals() {
    return db_->totals();
}

}  // namespace server
