/*
 * Runs transfers through the browser's fetch, with the state split between JavaScript session
 * objects in the page and a C++ wrapper that knows them by number. start() copies a transfer into
 * its lane's session, where net.run and net.next work through the queue by promise callbacks.
 * takeFinished() then pulls each result across in two calls, first the sizes and then the bytes,
 * and runs the reply check kept on the C++ side. Nothing finishes while C++ code holds the thread,
 * so control must return to the event loop between start() and a result.
 */
#include "engine/net/FetchTransport.h"

#include <emscripten/emscripten.h>

#include <string>

namespace engine {

// The page side. Each transport is a session: a queue, the transfer running now and the
// finished results; a closed session's transfer is aborted and its result thrown away.
// clang-format off
EM_JS(int, gp_fetch_open, (), {
    if (!Module.gpFetch) {
        // Session numbers start at 1 because the C++ side uses 0 for a lane without a session.
        var net = { sessions: {}, nextSession: 1 };
        net.schemeOf = function(url) {
            var m = /^([a-zA-Z][a-zA-Z0-9+.-]*):/.exec(url);
            return m ? m[1].toLowerCase() : "http";
        };
        // Reads the body chunk by chunk so that the limit holds even when no length was declared.
        // With maxBytes 10, chunks of 6 and 4 bytes pass, while 6 and 5 make 11 and abort before
        // the second is stored.
        net.readLimited = function(response, maxBytes, abort) {
            if (!response.body) {
                return response.arrayBuffer().then(function(b) { return new Uint8Array(b); });
            }
            var reader = response.body.getReader();
            var chunks = [];
            var total = 0;
            var pump = function() {
                return reader.read().then(function(step) {
                    if (step.done) {
                        var bytes = new Uint8Array(total);
                        var at = 0;
                        chunks.forEach(function(c) { bytes.set(c, at); at += c.length; });
                        return bytes;
                    }
                    total += step.value.length;
                    if (total > maxBytes) {
                        abort("reply larger than " + maxBytes + " bytes");
                        throw new Error("too large");
                    }
                    chunks.push(step.value);
                    return pump();
                });
            };
            return pump();
        };
        net.run = function(s, t) {
            var controller = new AbortController();
            var why = "";
            // Only the first reason is kept, so a later abort cannot replace the cause that is
            // reported.
            var abort = function(reason) {
                if (!why) { why = reason; controller.abort(); }
            };
            s.running = { abort: abort };
            var result = { id: t.id, status: 0, body: new Uint8Array(0), error: "" };
            // The clock starts when the transfer leaves the queue, not when it was queued, and
            // runs until the body has been read.
            var timer = setTimeout(function() {
                abort("timed out after " + t.totalMs + " ms");
            }, t.totalMs);
            var headers = new Headers();
            var init = { method: t.post ? "POST" : "GET", headers: headers,
                         signal: controller.signal, redirect: "follow", cache: "no-store" };
            var started;
            try {
                t.headers.forEach(function(line) {
                    var colon = line.indexOf(":");
                    if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
                });
                if (t.post) {
                    // As libcurl does for a posted body without a type of its own.
                    if (!headers.has("Content-Type")) headers.set("Content-Type", "application/x-www-form-urlencoded");
                    init.body = t.body;
                }
                started = fetch(t.url, init);
            } catch (e) {
                // fetch and Headers can throw at once, for instance on an invalid header name; a
                // rejected promise sends that through the same clean-up as a network failure.
                started = Promise.reject(e);
            }
            started.then(function(response) {
                // Stored before the checks below, so a reply refused for its size or scheme still
                // reports its status.
                result.status = response.status;
                if (net.schemeOf(response.url || t.url) !== net.schemeOf(t.url)) {
                    abort("redirected to another scheme");
                    throw new Error("scheme");
                }
                // A missing header gives 0 and an unreadable one NaN; neither exceeds the limit,
                // so readLimited has to catch those replies.
                var declared = Number(response.headers.get("Content-Length"));
                if (declared > t.maxBytes) {
                    abort("reply larger than " + t.maxBytes + " bytes");
                    throw new Error("too large");
                }
                return net.readLimited(response, t.maxBytes, abort);
            }).then(function(bytes) {
                result.body = bytes;
            }).catch(function(e) {
                result.body = new Uint8Array(0);
                // The recorded reason comes first, since an aborted fetch itself reports only a
                // general abort message.
                result.error = why || (e && e.message ? e.message : String(e));
            }).finally(function() {
                clearTimeout(timer);
                // Must be cleared before net.next, which starts nothing while a transfer is marked
                // as running.
                s.running = null;
                if (s.closed) return;
                s.finished.push(result);
                net.next(s);
            });
        };
        net.next = function(s) {
            if (!s.running && s.queue.length > 0) net.run(s, s.queue.shift());
        };
        Module.gpFetch = net;
    }
    var id = Module.gpFetch.nextSession++;
    Module.gpFetch.sessions[id] = { queue: [], running: null, finished: [], taken: null, closed: false };
    return id;
});

// The closed flag is set before the abort, because the aborted transfer's last step runs later and
// must then neither store a result nor start another.
EM_JS(void, gp_fetch_close, (int session), {
    var s = Module.gpFetch.sessions[session];
    if (!s) return;
    delete Module.gpFetch.sessions[session];
    s.closed = true;
    s.queue = [];
    s.finished = [];
    if (s.running) s.running.abort("cancelled");
});

// The body is copied out of the WebAssembly heap, since the caller's buffers are gone by the time
// a queued transfer runs.
EM_JS(void, gp_fetch_start, (int session, double id, int post, const char* url, const char* body,
                             int bodySize, const char* headerLines, double totalMs, double maxBytes), {
    var s = Module.gpFetch.sessions[session];
    var lines = UTF8ToString(headerLines);
    s.queue.push({ id: id, post: post !== 0, url: UTF8ToString(url),
                   body: HEAPU8.slice(body, body + bodySize),
                   headers: lines ? lines.split("\n") : [], totalMs: totalMs, maxBytes: maxBytes });
    Module.gpFetch.next(s);
});

// Moves the oldest finished result into `taken`; its fields come out through the calls below.
EM_JS(int, gp_fetch_take, (int session, double* id, int* status, int* bodySize, int* errorSize), {
    var s = Module.gpFetch.sessions[session];
    s.taken = s.finished.shift() || null;
    if (!s.taken) return 0;
    HEAPF64[id >> 3] = s.taken.id;
    HEAP32[status >> 2] = s.taken.status;
    HEAP32[bodySize >> 2] = s.taken.body.length;
    HEAP32[errorSize >> 2] = lengthBytesUTF8(s.taken.error);
    return 1;
});

// Valid only after gp_fetch_take returned 1: body needs room for the size reported there, and
// errorCapacity counts the closing zero byte.
EM_JS(void, gp_fetch_copy_taken, (int session, char* body, char* error, int errorCapacity), {
    var s = Module.gpFetch.sessions[session];
    HEAPU8.set(s.taken.body, body);
    stringToUTF8(s.taken.error, error, errorCapacity);
    s.taken = null;
});

EM_JS(int, gp_fetch_has_finished, (int session), {
    return Module.gpFetch.sessions[session].finished.length > 0 ? 1 : 0;
});
// clang-format on

namespace {
// Packs the headers into one string that the page splits again: "A: 1" and "B: 2" travel as "A:
// 1\nB: 2". A line with a break inside would arrive as two headers, so it is left out.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) {
        if (line.find('\n') != std::string::npos) continue;  // one header a line, no injection
        if (!joined.empty()) joined += '\n';
        joined += line;
    }
    return joined;
}
}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::create() {
    return std::make_unique<FetchTransport>();
}

// Opens lane 0's session at once; other lanes get theirs when first used.
FetchTransport::FetchTransport() {
    session(0);
}

FetchTransport::~FetchTransport() {
    for (int session : sessions_)
        if (session != 0) gp_fetch_close(session);
}

// The lane indexes the array unchecked, so it must lie within 0 .. kLanes - 1; HttpClient::send
// clamps it.
int FetchTransport::session(int lane) {
    int& session = sessions_[static_cast<size_t>(lane)];
    if (session == 0) session = gp_fetch_open();
    return session;
}

void FetchTransport::start(std::uint64_t id, HttpTransfer transfer) {
    // The check is a C++ function and stays here under the transfer's id; the page gets only
    // numbers and bytes.
    if (transfer.check) checks_[id] = std::move(transfer.check);
    const std::string headers = joinedLines(transfer.headers);
    // The id crosses as a double, which holds whole numbers exactly up to 2^53.
    gp_fetch_start(session(transfer.lane), static_cast<double>(id), transfer.post ? 1 : 0,
                   transfer.url.c_str(), transfer.body.data(),
                   static_cast<int>(transfer.body.size()), headers.c_str(),
                   static_cast<double>(transfer.totalTimeout.count()),
                   static_cast<double>(transfer.maxReplyBytes));
}

std::vector<HttpTransport::Finished> FetchTransport::takeFinished() {
    std::vector<Finished> finished;
    double id = 0;
    int status = 0, bodySize = 0, errorSize = 0;
    for (int session : sessions_) {
        if (session == 0) continue;
        while (gp_fetch_take(session, &id, &status, &bodySize, &errorSize)) {
            Finished f;
            f.id = static_cast<std::uint64_t>(id);
            f.result.statusCode = status;
            f.result.body.resize(static_cast<size_t>(bodySize));
            // One byte more than the text for the zero that stringToUTF8 writes; a 9-byte message
            // uses a buffer of 10 and is then cut back to 9.
            std::string error(static_cast<size_t>(errorSize) + 1, '\0');
            gp_fetch_copy_taken(session, f.result.body.data(), error.data(), errorSize + 1);
            error.resize(static_cast<size_t>(errorSize));
            if (!error.empty()) {
                f.result.errorText = std::move(error);
                f.result.body.clear();
            } else if (status < 200 || status > 299) {
                // The body is kept here, so a caller can still read what a 404 reply said.
                f.result.errorText = "HTTP status " + std::to_string(status);
            } else {
                f.result.succeeded = true;
            }
            // applyCheck ignores a result that already failed, but the entry is erased either way,
            // so checks_ holds only transfers not yet taken.
            if (auto check = checks_.find(f.id); check != checks_.end()) {
                f.result.applyCheck(check->second);
                checks_.erase(check);
            }
            finished.push_back(std::move(f));
        }
    }
    return finished;
}

// Waiting here would stop the event loop that the fetches need in order to finish.
bool FetchTransport::waitForFinished(std::chrono::milliseconds /*timeout*/) {
    for (int session : sessions_)
        if (session != 0 && gp_fetch_has_finished(session) != 0) return true;
    return false;
}

}  // namespace engine
