#pragma once
// The writable folder of the web build, kept in the browser's IndexedDB so that what the app
// stores (consent, the sound switch, downloaded pictures) survives a reload. The folder lives
// in memory while the app runs; mount() loads what an earlier visit saved, and every file
// written atomically (each settings flush among them) is saved back right after. Saves run one
// at a time; one asked for while another runs follows it. Main thread only.

#include <functional>
#include <string>

namespace engine {

class BrowserStorage {
  public:
    // `ready` runs once the folder holds what was saved, or at once if it cannot be kept
    // (no IndexedDB, as in a private window: logged, the folder then lasts for this visit).
    static void mount(const std::string& folder, std::function<void()> ready);
    static void save();  // writes the folder's changes out to IndexedDB
};

}  // namespace engine
