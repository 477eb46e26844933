/*
 * The work is split between C++, which keeps ids, paths and pause states, and page script, which
 * keeps decoded buffers, audio nodes and positions in Module.gpAudio. The constructor creates that
 * object, so it comes before any other page call. Playing first hands the file's bytes over
 * through load(), then names the path, which the script looks up in its buffer cache. Ends come
 * back by polling: the script queues ids, and collectEndedSounds() moves them to finished_.
 */
#include "engine/audio/WebAudioBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

// The page side. A playing record is in one of three modes: "playing" through a buffer source,
// "virtual" (a one-shot sound while the context is held back: its time runs on the wall clock)
// or "frozen" (paused, not decoded yet, or music and loops waiting for the gesture). settle()
// moves a record into the mode its conditions ask for, carrying its position over.
// clang-format off
EM_JS(void, gp_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    // The page may have made the context while the program was downloading (index.html):
    // making one takes the browser tens of milliseconds.
    var ctx = Module.audioContext || (Context ? new Context() : null);
    Module.audioContext = null;
    var A = { ctx: ctx, buffers: [{}, {}], sounds: {}, music: null,
              musicVolume: 1, finished: [], gestures: ["pointerdown", "pointerup", "touchstart",
              "touchend", "mousedown", "keydown", "click"] };
    Module.gpAudio = A;
    A.now = function() { return performance.now() / 1000; };
    A.running = function() { return A.ctx !== null && A.ctx.state === "running"; };
    A.unlock = function() {
        // A closed context cannot be resumed, and a running one needs no call.
        if (A.ctx && A.ctx.state !== "running" && A.ctx.state !== "closed") A.ctx.resume();
    };
    A.records = function() {
        // Returns a fresh array, so a caller can walk it while settle() or end() removes records.
        var all = Object.values(A.sounds);
        if (A.music) all.push(A.music);
        return all;
    };
    A.mode = function(rec) {
        // The buffer test comes before the others, so settle() can read buffer.duration in any
        // mode but "frozen".
        if (rec.paused || !rec.entry.buffer) return "frozen";
        if (A.running()) return "playing";
        return rec.loop || rec.isMusic ? "frozen" : "virtual";
    };
    A.stopSource = function(rec) {
        var source = rec.source;
        if (!source) return;
        // The source is let go and its handler removed before stop(), because stopping also fires
        // onended, which would report the sound as having run out.
        rec.source = null;
        source.onended = null;
        try { source.stop(); } catch (e) {}
        source.disconnect();
    };
    A.settle = function(rec) {
        var now = A.now();
        // Banks the time run so far. A record started at 10.0 with offset 0 and paused at 12.5
        // gets offset 2.5; resumed at 20.0, its new source starts 2.5 seconds in.
        if (rec.runStart !== null) { rec.offset += now - rec.runStart; rec.runStart = null; }
        // A buffer source can be started only once, so each change of mode drops the old one and
        // builds another.
        A.stopSource(rec);
        var mode = A.mode(rec);
        if (mode === "frozen") return;
        var buffer = rec.entry.buffer;
        // A one-shot of 2 seconds held back for 3 has nothing left to play and ends here.
        if (!rec.loop && rec.offset >= buffer.duration) { A.end(rec, true); return; }
        // Set for virtual records too: a runStart without a source is how gp_audio_take_finished
        // recognises them.
        rec.runStart = now;
        if (mode !== "playing") return;
        var source = A.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = rec.loop;
        source.connect(rec.gain);
        source.onended = function() { if (rec.source === source) A.end(rec, true); };
        rec.source = source;
        // A loop's offset keeps growing past its length, so it is wrapped: offset 7.5 in a buffer
        // of 3 seconds starts at 1.5.
        source.start(0, rec.loop ? rec.offset % buffer.duration : rec.offset);
    };
    A.end = function(rec, byItself) {
        A.stopSource(rec);
        rec.gain.disconnect();
        // Music is never queued as finished; the queue carries sound ids only.
        if (rec.isMusic) {
            if (A.music === rec) A.music = null;
            return;
        }
        delete A.sounds[rec.id];
        // Only a sound that ran out or failed to decode is queued, not one that was stopped.
        if (byItself) A.finished.push(rec.id);
    };
    A.record = function(id, kind, path, loop, volume, pan) {
        // The path must have been loaded before. The record holds the entry itself, so dropping
        // the path from the cache does not take the buffer from a record in use.
        var entry = A.buffers[kind][path];
        var rec = { id: id, entry: entry, loop: loop, isMusic: kind === 1, paused: false,
                    offset: 0, runStart: null, source: null, gain: A.ctx.createGain() };
        rec.gain.gain.value = volume;
        if (pan !== 0 && A.ctx.createStereoPanner) {
            var panner = A.ctx.createStereoPanner();
            panner.pan.value = pan;
            rec.gain.connect(panner);
            panner.connect(A.ctx.destination);
        } else {
            rec.gain.connect(A.ctx.destination);
        }
        // While decoding is under way the record waits in users, and done() begins it later.
        if (!entry.buffer && !entry.failed) entry.users.push(rec);
        return rec;
    };
    A.begin = function(rec) {
        // A sound that cannot be decoded counts as finished at once, so whoever waits for its end
        // is not left waiting.
        if (rec.entry.failed) { A.end(rec, true); return; }
        A.settle(rec);
    };
    if (!A.ctx) return;
    // The context leaves "suspended" only inside a gesture's handler.
    A.onGesture = function() {
        // resume() takes effect later, so the listeners usually survive the first gesture and go
        // with one that finds the context running.
        A.unlock();
        if (A.running()) A.gestures.forEach(function(g) { window.removeEventListener(g, A.onGesture, true); });
    };
    A.gestures.forEach(function(g) { window.addEventListener(g, A.onGesture, true); });
    A.ctx.onstatechange = function() { A.records().forEach(A.settle); };
});

// The window would keep the gesture listeners after the player is gone, so they are removed here.
// Records end without being reported.
EM_JS(void, gp_audio_close, (), {
    var A = Module.gpAudio;
    if (!A || !A.ctx) return;
    A.records().forEach(function(rec) { A.end(rec, false); });
    A.gestures.forEach(function(g) { window.removeEventListener(g, A.onGesture, true); });
    A.ctx.onstatechange = null;
    A.ctx.close();
    Module.gpAudio = null;
});

// Keeps the bytes and has the browser decode them; records waiting for the buffer start then.
EM_JS(int, gp_audio_load, (int kind, const char* pathText, const char* bytes, int size), {
    var A = Module.gpAudio;
    if (!A.ctx) return 0;
    var path = UTF8ToString(pathText);
    if (A.buffers[kind][path]) return 1;
    var entry = { buffer: null, failed: false, users: [] };
    A.buffers[kind][path] = entry;
    var copy = HEAPU8.slice(bytes, bytes + size);
    var done = function() {
        // The list is emptied before the records begin. One stopped or replaced during decoding is
        // no longer the registered record for its id, so it is skipped.
        var users = entry.users;
        entry.users = [];
        users.forEach(function(rec) {
            if (A.sounds[rec.id] === rec || A.music === rec) A.begin(rec);
        });
    };
    A.ctx.decodeAudioData(copy.buffer).then(function(buffer) {
        entry.buffer = buffer;
        done();
    }, function(error) {
        // The failed entry stays in the cache: later plays of the path end at once and it is not
        // decoded again until it is unloaded.
        entry.failed = true;
        console.warn("audio: cannot decode " + path + " (" + error + ")");
        done();
    });
    return 1;
});

EM_JS(void, gp_audio_unload, (int kind, const char* pathText), {
    var A = Module.gpAudio;
    if (A.ctx) delete A.buffers[kind][UTF8ToString(pathText)];
});

EM_JS(void, gp_audio_forget_all, (int kind), {
    var A = Module.gpAudio;
    if (A.ctx) A.buffers[kind] = {};
});

// The record is registered before begin(), which may end it immediately; registered afterwards, a
// failed sound would stay in A.sounds.
EM_JS(void, gp_audio_play, (int id, const char* pathText, int loop, float volume, float pan), {
    var A = Module.gpAudio;
    var rec = A.record(id, 0, UTF8ToString(pathText), loop !== 0, volume, pan);
    A.sounds[id] = rec;
    A.begin(rec);
});

EM_JS(void, gp_audio_stop, (int id), {
    var rec = Module.gpAudio.sounds[id];
    if (rec) Module.gpAudio.end(rec, false);
});

// Asking for the state it already has returns early, as settle() would needlessly replace the
// running source.
EM_JS(void, gp_audio_set_paused, (int id, int paused), {
    var A = Module.gpAudio;
    var rec = id === 0 ? A.music : A.sounds[id];
    if (!rec || rec.paused === (paused !== 0)) return;
    rec.paused = paused !== 0;
    A.settle(rec);
});

// The music volume is remembered even with no music present, and the next music starts with it.
EM_JS(void, gp_audio_set_volume, (int id, float volume), {
    var A = Module.gpAudio;
    if (id === 0) A.musicVolume = volume;
    var rec = id === 0 ? A.music : A.sounds[id];
    if (rec) rec.gain.gain.value = volume;
});

// Fills `ids` with up to `capacity` sounds that ended by themselves; a one-shot sound held
// back by the browser ends here once its length has passed on the wall clock.
EM_JS(int, gp_audio_take_finished, (int* ids, int capacity), {
    var A = Module.gpAudio;
    if (!A.ctx) return 0;
    var now = A.now();
    Object.values(A.sounds).forEach(function(rec) {
        // Running without a source means virtual. With offset 0.5, runStart 10 and a length of 2,
        // the record ends at the first poll from 11.5 on.
        if (rec.runStart !== null && !rec.source &&
            rec.offset + now - rec.runStart >= rec.entry.buffer.duration) A.end(rec, true);
    });
    var count = Math.min(capacity, A.finished.length);
    for (var i = 0; i < count; i++) HEAP32[(ids >> 2) + i] = A.finished[i];
    A.finished.splice(0, count);
    return count;
});

EM_JS(void, gp_audio_play_music, (const char* pathText, int loop), {
    var A = Module.gpAudio;
    if (A.music) A.end(A.music, false);
    A.music = A.record(0, 1, UTF8ToString(pathText), loop !== 0, A.musicVolume, 0);
    A.begin(A.music);
});

EM_JS(void, gp_audio_stop_music, (), {
    var A = Module.gpAudio;
    if (A.music) A.end(A.music, false);
});

// Counts music that is still being decoded or waiting for the gesture as playing.
EM_JS(int, gp_audio_music_playing, (), {
    var A = Module.gpAudio;
    return A.music && !A.music.paused ? 1 : 0;
});
// clang-format on

namespace {
// Sound ids start at 1, so none of them collides with it.
constexpr int kMusicId = 0;  // the page's name for the music stream
}  // namespace

WebAudioBackend::WebAudioBackend() {
    gp_audio_open();
}

WebAudioBackend::~WebAudioBackend() {
    gp_audio_close();
}

// True means the page has the bytes, not that decoding has finished or worked.
bool WebAudioBackend::load(Kind kind, const std::string& path) {
    if (loaded_[kind].count(path)) return true;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file is treated like a missing one. failedPaths_ limits only the message; the file
    // is tried again on each call.
    if (!in.is_open() || bytes.empty()) {
        if (failedPaths_.insert(path).second)
            log("audio: cannot load %s (no such file)", path.c_str());
        return false;
    }
    // Fails when the browser offers no audio context, so no play call reaches the page without
    // one.
    if (!gp_audio_load(kind, path.c_str(), bytes.data(), static_cast<int>(bytes.size())))
        return false;
    loaded_[kind].insert(path);
    return true;
}

// Fetches in batches until one is not full: 130 ended sounds arrive as 64, 64 and 2, and exactly
// 64 cost one more call that returns 0.
void WebAudioBackend::collectEndedSounds() {
    int ids[64];
    int count = 0;
    do {
        count = gp_audio_take_finished(ids, 64);
        for (int i = 0; i < count; ++i) {
            // A sound may run out in the page just before stopSound() is called for it; its id is
            // then gone from sounds_ and the late report is dropped.
            if (sounds_.erase(ids[i]) > 0) finished_.push_back(ids[i]);
        }
    } while (count == 64);
}

int WebAudioBackend::playSound(const std::string& path, bool loop, float volume, float pan) {
    if (!load(Sounds, path)) return -1;
    const int id = nextId_++;
    sounds_[id] = Sound{path, SoundState::Playing};
    gp_audio_play(id, path.c_str(), loop ? 1 : 0, std::clamp(volume, 0.0f, 1.0f),
                  std::clamp(pan, -1.0f, 1.0f));
    return id;
}

void WebAudioBackend::stopSound(int id) {
    if (sounds_.erase(id) > 0) gp_audio_stop(id);
}

void WebAudioBackend::pauseSound(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.state != SoundState::Playing) return;
    it->second.state = SoundState::Paused;
    gp_audio_set_paused(id, 1);
}

void WebAudioBackend::resumeSound(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.state != SoundState::Paused) return;
    it->second.state = SoundState::Playing;
    gp_audio_set_paused(id, 0);
}

void WebAudioBackend::setSoundVolume(int id, float volume) {
    if (sounds_.count(id)) gp_audio_set_volume(id, std::clamp(volume, 0.0f, 1.0f));
}

SoundState WebAudioBackend::soundState(int id) {
    // Polls first, so a sound that has just run out reads as Stopped. Its id stays in finished_
    // for takeFinishedSounds().
    collectEndedSounds();
    auto it = sounds_.find(id);
    return it == sounds_.end() ? SoundState::Stopped : it->second.state;
}

std::vector<int> WebAudioBackend::takeFinishedSounds() {
    collectEndedSounds();
    return std::exchange(finished_, {});
}

void WebAudioBackend::preloadSound(const std::string& path) {
    load(Sounds, path);
}

void WebAudioBackend::unloadSound(const std::string& path) {
    // The ids are gathered first because stopSound() erases from sounds_, which would invalidate
    // the loop's iterator.
    std::vector<int> users;
    for (const auto& [id, sound] : sounds_) {
        if (sound.path == path) users.push_back(id);
    }
    for (int id : users)
        stopSound(id);
    if (loaded_[Sounds].erase(path) > 0) gp_audio_unload(Sounds, path.c_str());
}

void WebAudioBackend::playMusic(const std::string& path, bool loop) {
    // The old music stops before the new file is tried, so a failed load leaves silence.
    gp_audio_stop_music();
    if (load(Music, path)) gp_audio_play_music(path.c_str(), loop ? 1 : 0);
}

void WebAudioBackend::stopMusic(bool releaseData) {
    gp_audio_stop_music();
    if (releaseData) {
        // Forgets every music path, not just the current one. Both sides must be cleared together:
        // if loaded_ kept a path the page had dropped, load() would skip it and the page would
        // find no entry to play.
        loaded_[Music].clear();
        gp_audio_forget_all(Music);
    }
}

void WebAudioBackend::pauseMusic() {
    gp_audio_set_paused(kMusicId, 1);
}

void WebAudioBackend::resumeMusic() {
    gp_audio_set_paused(kMusicId, 0);
}

bool WebAudioBackend::isMusicPlaying() {
    return gp_audio_music_playing() != 0;
}

void WebAudioBackend::setMusicVolume(float volume) {
    gp_audio_set_volume(kMusicId, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudioBackend::preloadMusic(const std::string& path) {
    load(Music, path);
}

}  // namespace engine
