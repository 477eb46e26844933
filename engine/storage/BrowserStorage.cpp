#include "engine/storage/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/assets/AtomicFile.h"
#include "engine/base/Log.h"

namespace {
std::function<void()>& pendingReady() {
    static std::function<void()> ready;
    return ready;
}
}  // namespace

// The page side: mounts IDBFS at the folder and loads it; Module.whenStorageSaved() gives a
// promise that settles once no save is running or waiting (for a page that wants to leave).
// clang-format off
EM_JS(void, gp_storage_mount, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var S = { busy: false, again: false, idle: [] };
    Module.gpStorage = S;
    S.settle = function() {
        var waiting = S.idle;
        S.idle = [];
        waiting.forEach(function(resolve) { resolve(); });
    };
    S.save = function() {
        if (S.busy) { S.again = true; return; }
        S.busy = true;
        FS.syncfs(false, function(error) {
            S.busy = false;
            if (error) console.warn("storage: cannot save " + folder + " (" + error + ")");
            if (S.again) { S.again = false; S.save(); } else { S.settle(); }
        });
    };
    Module.whenStorageSaved = function() {
        return new Promise(function(resolve) {
            if (S.busy) S.idle.push(resolve); else resolve();
        });
    };
    var ready = function() { Module._gamepackStorageReady(); };
    try {
        if (typeof indexedDB === "undefined") throw new Error("no IndexedDB");
        try { FS.mkdir(folder); } catch (e) {}
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        console.warn("storage: " + folder + " is kept for this visit only (" + e.message + ")");
        S.save = function() {};
        setTimeout(ready, 0);
        return;
    }
    S.busy = true;  // a save before the load would wipe what is stored
    FS.syncfs(true, function(error) {
        S.busy = false;
        if (error) console.warn("storage: cannot load " + folder + " (" + error + ")");
        if (S.again) { S.again = false; S.save(); } else { S.settle(); }
        ready();
    });
});

EM_JS(void, gp_storage_save, (), {
    if (Module.gpStorage) Module.gpStorage.save();
});
// clang-format on

// Called by the page once the folder is loaded.
extern "C" EMSCRIPTEN_KEEPALIVE void gamepackStorageReady() {
    if (auto ready = std::exchange(pendingReady(), nullptr)) ready();
}

namespace engine {

void BrowserStorage::mount(const std::string& folder, std::function<void()> ready) {
    pendingReady() = std::move(ready);
    AtomicFile::setCommitObserver([](const std::string&) { save(); });
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    gp_storage_mount(path.c_str());
}

void BrowserStorage::save() {
    gp_storage_save();
}

}  // namespace engine
