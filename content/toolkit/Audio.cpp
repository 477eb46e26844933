/*
 * Makes sound from speech, notes or plain waveforms and encodes it as MP3 or WAV. speak(), midi()
 * and tone() each return a mono Sound at Sound::kRate, which the encoders take as input. Speech
 * runs either in this process or, once useSpeechProcess() has named an executable, in a fresh
 * child that ends up in speechChildMain(). Separate mutexes guard the espeak-ng speech, the
 * FluidSynth rendering and LAME's set-up, so callers on several threads take turns there.
 */
#include "content/toolkit/Audio.h"

#include <espeak-ng/speak_lib.h>
#include <fluidsynth.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numbers>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace content {

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// espeak-ng keeps global state: one speaker at a time.
std::mutex& speechMutex() {
    static std::mutex m;
    return m;
}

// espeak-ng hands over speech in pieces; each is appended to the vector that speakInProcess()
// passed as user data. A call without samples adds nothing, and returning 0 lets the synthesis go
// on.
int collectSpeech(short* samples, int count, espeak_EVENT* events) {
    if (samples && count > 0 && events) {
        auto* out = static_cast<std::vector<short>*>(events->user_data);
        out->insert(out->end(), samples, samples + count);
    }
    return 0;
}

// Starts espeak-ng on first use and remembers its sample rate. If the start throws, the static
// stays uninitialised and the next call tries again. speakInProcess() calls this with
// speechMutex() held.
int speechRate() {
    static const int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (r <= 0) throw std::runtime_error("espeak-ng did not start");
        espeak_SetSynthCallback(collectSpeech);
        return r;
    }();
    return rate;
}

// Linear resampling to the working rate; speech is band-limited well below both rates.
std::vector<float> resample(const std::vector<short>& in, int fromRate) {
    if (in.empty()) return {};
    // Input samples per output sample. When the working rate is twice the input rate the step is
    // 0.5, and 100 samples become 200.
    const double step = static_cast<double>(fromRate) / Sound::kRate;
    const size_t outCount = static_cast<size_t>(in.size() / step);
    std::vector<float> out(outCount);
    for (size_t i = 0; i < outCount; ++i) {
        const double position = i * step;
        const size_t index = static_cast<size_t>(position);
        const double fraction = position - index;
        const double a = in[index] / 32768.0;
        // The last input sample has no successor, so it is held. In that example output 199 falls
        // at position 99.5, between sample 99 and nothing.
        const double b = index + 1 < in.size() ? in[index + 1] / 32768.0 : a;
        out[i] = static_cast<float>(a + (b - a) * fraction);
    }
    return out;
}

// LAME's table set-up in lame_init_params is not guarded against two threads.
std::mutex& lameMutex() {
    static std::mutex m;
    return m;
}

std::mutex& midiMutex() {
    static std::mutex m;
    return m;
}

// One note-on or note-off at an absolute sample position; midi() splits each note into two of
// these.
struct Event {
    size_t sample;
    bool on;
    int channel, key, velocity;
};

}  // namespace

namespace {

// The path shared by useSpeechProcess() and speak(). Empty means speech is made in this process.
// No lock guards it, so it has to be set before other threads begin to speak.
std::string& speechExecutable() {
    static std::string path;
    return path;
}

// Speech from a fresh process: its first four bytes are the sample rate, then 16-bit samples.
std::vector<short> speakInChild(const std::string& text, int pitch, int wordsPerMinute,
                                const std::string& voice, int& rate) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe for the speech process");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe. Its two original descriptors are then closed,
    // as it needs neither.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string pitchText = std::to_string(pitch), rateText = std::to_string(wordsPerMinute);
    // The order must match speechChildMain(): voice, pitch, words per minute, text. The number
    // texts are named variables because argv only points into them until the spawn is done.
    std::vector<char*> argv = {speechExecutable().data(),
                               const_cast<char*>("--speak"),
                               const_cast<char*>(voice.c_str()),
                               pitchText.data(),
                               rateText.data(),
                               const_cast<char*>(text.c_str()),
                               nullptr};
    pid_t child = 0;
    int spawned =
        posix_spawn(&child, speechExecutable().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its own write end, or read() would never report the end of the data.
    close(fds[1]);
    std::vector<char> bytes;
    char buffer[65536];
    // Reads to the end before waiting for the child. The other way round, a child with more output
    // than the pipe holds would block and never exit.
    for (ssize_t n; spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(fds[0]);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    // At least the four bytes of the rate must have arrived. Exactly four is valid and means
    // speech without samples.
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() < 4)
        throw std::runtime_error("the speech process failed for \"" + text + "\"");
    std::memcpy(&rate, bytes.data(), 4);
    std::vector<short> pcm((bytes.size() - 4) / 2);
    std::memcpy(pcm.data(), bytes.data() + 4, pcm.size() * 2);
    return pcm;
}

std::vector<short> speakInProcess(const std::string& text, int pitch, int wordsPerMinute,
                                  const std::string& voice, int& rate) {
    // Held through the whole synthesis, because voice and parameters are global and another caller
    // could change them midway.
    std::lock_guard lock(speechMutex());
    rate = speechRate();
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
        throw std::runtime_error("no espeak voice " + voice);
    }
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, pitch, 0);
    espeak_SetParameter(espeakRANGE, 70, 0);
    std::vector<short> pcm;
    // The size includes the terminating zero. The last argument is what collectSpeech() gets back
    // as user_data.
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 &pcm);
    // Returns when the synthesis is finished, so pcm is complete before it goes back to the
    // caller.
    espeak_Synchronize();
    return pcm;
}

}  // namespace

void Audio::useSpeechProcess(const std::string& executable) {
    speechExecutable() = executable;
}

// The child's side of speakInChild(): speaks argv[5] and writes the rate and the samples to
// standard output. Errors go to stderr, since stdout carries only binary data, and a non-zero
// result makes the parent throw. The executable's main() has to pass its arguments on unchanged;
// argv[1] is not looked at here.
int Audio::speechChildMain(int argc, char** argv) {
    if (argc != 6) return 2;
    int rate = 0;
    std::vector<short> pcm;
    try {
        pcm = speakInProcess(argv[5], std::atoi(argv[3]), std::atoi(argv[4]), argv[2], rate);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "speech: %s\n", e.what());
        return 1;
    }
    std::fwrite(&rate, 4, 1, stdout);
    std::fwrite(pcm.data(), 2, pcm.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

Sound Audio::speak(const std::string& text, int pitch, int wordsPerMinute,
                   const std::string& voice) {
    int rate = 0;
    std::vector<short> pcm = speechExecutable().empty()
                                 ? speakInProcess(text, pitch, wordsPerMinute, voice, rate)
                                 : speakInChild(text, pitch, wordsPerMinute, voice, rate);
    // Parent and child, or one process alone, deliver the samples at espeak-ng's rate; resampling
    // and levelling happen only here, so both ways give the same treatment.
    Sound sound(resample(pcm, rate));
    sound.normalize(0.85);
    return sound;
}

// Renders the notes offline: every note becomes an on and an off event, and the synthesizer is run
// exactly up to each event's sample before the event is applied. tailSeconds keeps rendering after
// the last note ends, so that its release and the reverb can die away.
Sound Audio::midi(const std::vector<Note>& notes, const std::vector<Program>& programs,
                  double tailSeconds) {
    std::lock_guard lock(midiMutex());
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", Sound::kRate);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, kSoundFont, 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        throw std::runtime_error(std::string("cannot load ") + kSoundFont);
    }
    // Comes after loading the sound font, which resets the channels' programs and supplies the
    // instruments to choose from.
    for (const auto& p : programs)
        fluid_synth_program_change(synth, p.channel, p.program);

    std::vector<Event> events;
    double end = 0;
    for (const auto& n : notes) {
        const auto on = static_cast<size_t>(std::lround(n.start * Sound::kRate));
        const auto off = static_cast<size_t>(std::lround((n.start + n.duration) * Sound::kRate));
        events.push_back({on, true, n.channel, n.key, n.velocity});
        events.push_back({off, false, n.channel, n.key, 0});
        end = std::max(end, n.start + n.duration);
    }
    // Offs before ons at the same instant, so a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // If a key ends at 0.5 s and starts again at 0.5 s, the off is sent first. In the opposite
        // order it would silence the new note.
        return a.sample != b.sample ? a.sample < b.sample : (!a.on && b.on);
    });

    const auto total = static_cast<size_t>(std::lround((end + tailSeconds) * Sound::kRate));
    std::vector<float> left(total, 0.0f), right(total, 0.0f);
    size_t position = 0;
    // Advances both channels to the given sample, in blocks of at most 4096. A target already
    // reached renders nothing, so events at the same instant take effect together.
    auto renderTo = [&](size_t until) {
        until = std::min(until, total);
        while (position < until) {
            const int chunk = static_cast<int>(std::min<size_t>(until - position, 4096));
            fluid_synth_write_float(synth, chunk, left.data() + position, 0, 1,
                                    right.data() + position, 0, 1);
            position += static_cast<size_t>(chunk);
        }
    };
    for (const auto& e : events) {
        renderTo(e.sample);
        if (e.on) {
            fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
        } else {
            fluid_synth_noteoff(synth, e.channel, e.key);
        }
    }
    renderTo(total);
    // The synthesizer uses the settings, so it has to be deleted before them.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    std::vector<float> mono(total);
    // The average of both channels is never louder than the louder one, so mixing down cannot add
    // clipping.
    for (size_t i = 0; i < total; ++i)
        mono[i] = 0.5f * (left[i] + right[i]);
    Sound sound(std::move(mono));
    // The fade is no longer than the tail, so it does not reach into the last note.
    sound.fade(0, std::min(0.05, tailSeconds));
    return sound;
}

// Generates one waveform whose pitch glides linearly to endFrequency, or stays put when that is 0
// or less. Going from 520 to 880 in 0.08 s it passes 700 at 0.04 s. Loudness falls by exp(-decay *
// t): a decay of 30 leaves about 9 percent after 0.08 s. Noise ignores the pitch and depends on
// the seed, where 0 counts as 1.
Sound Audio::tone(double frequency, double seconds, Wave wave, double endFrequency, double decay,
                  uint32_t seed) {
    Sound sound(seconds);
    auto& s = sound.samples();
    double phase = 0;
    uint32_t noise = seed ? seed : 1;
    const double target = endFrequency > 0 ? endFrequency : frequency;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Sound::kRate;
        const double f = frequency + (target - frequency) * (t / seconds);
        // The phase is summed up step by step, as a fraction of one period, so a changing
        // frequency causes no jumps in the wave.
        phase += f / Sound::kRate;
        phase -= std::floor(phase);
        double v = 0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(2 * std::numbers::pi * phase);
                break;
            case Wave::Square:
                v = phase < 0.5 ? 0.6 : -0.6;
                break;
            case Wave::Triangle:
                // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
                v = 4 * std::fabs(phase - 0.5) - 1;
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Wave::Noise:
                noise = noise * 1664525u + 1013904223u;  // fixed LCG: same noise every run
                // The upper 24 bits divided by 2^23 give 0 to just under 2, shifted to -1 to just
                // under 1.
                v = static_cast<double>(noise >> 8) / (1u << 23) - 1.0;
                break;
        }
        // A rise over the first 4 ms avoids a click, as some waves do not start at zero.
        const double attack = std::min(1.0, t / 0.004);
        s[i] = static_cast<float>(v * attack * std::exp(-decay * t));
    }
    sound.fade(0, std::min(0.01, seconds));
    return sound;
}

namespace {

// Encodes in constant-bitrate mono and closes the encoder on every path that throws after it was
// created. With withInfoFrame, LAME reserves a frame at the start that is filled in at the end.
std::vector<uint8_t> encodeMp3(const Sound& sound, int kbps, bool withInfoFrame) {
    lame_global_flags* lame = lame_init();
    if (!lame) throw std::runtime_error("LAME did not start");
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, Sound::kRate);
    lame_set_out_samplerate(lame, Sound::kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    // Without an automatic ID3 tag the information frame is the first thing in the stream, which
    // the overwrite at the end relies on.
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, withInfoFrame ? 1 : 0);
    {
        std::lock_guard lock(lameMutex());
        if (lame_init_params(lame) < 0) {
            lame_close(lame);
            throw std::runtime_error("LAME rejected its settings");
        }
    }
    const auto& samples = sound.samples();
    std::vector<float> clipped(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        clipped[i] = std::clamp(samples[i], -1.0f, 1.0f);
    std::vector<uint8_t> bytes;
    // LAME's worst case is 1.25 times the sample count plus 7200 bytes. This is sized for the
    // whole sound, so it holds any single chunk with room to spare.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 + 16384);
    constexpr size_t kChunk = 1152 * 16;
    for (size_t start = 0; start < clipped.size(); start += kChunk) {
        const int count = static_cast<int>(std::min(kChunk, clipped.size() - start));
        const int written =
            lame_encode_buffer_ieee_float(lame, clipped.data() + start, clipped.data() + start,
                                          count, buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            lame_close(lame);
            throw std::runtime_error("MP3 encoding failed");
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + written);
    }
    // Gets out the samples still held in the encoder, without which the end of the sound would be
    // missing. It must also run before the information frame is requested.
    const int flushed = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (flushed > 0) bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + flushed);
    // The encoder left room for the information frame at the start; it is known only now.
    if (withInfoFrame) {
        const size_t tagSize = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
        if (tagSize == 0 || tagSize > bytes.size()) {
            lame_close(lame);
            throw std::runtime_error("LAME gave no information frame");
        }
        // Replaces the reserved bytes in place, so the length and everything after them stay the
        // same.
        std::copy(buffer.begin(), buffer.begin() + static_cast<long>(tagSize), bytes.begin());
    }
    lame_close(lame);
    return bytes;
}

}  // namespace

std::vector<uint8_t> Audio::mp3(const Sound& sound, int kbps) {
    return encodeMp3(sound, kbps, false);
}

// Takes the sound by value, so levelling it to the common effect loudness leaves the caller's copy
// as it was.
std::vector<uint8_t> Audio::effectMp3(Sound sound) {
    sound.levelTo(Sound::kEffectLoudnessDb);
    return mp3(sound);
}

std::vector<uint8_t> Audio::mp3Gapless(const Sound& sound, int kbps) {
    return encodeMp3(sound, kbps, true);
}

// Writes a 44-byte header and then 16-bit mono samples, low byte first whatever the machine's byte
// order. For 1000 samples dataSize is 2000, the RIFF size 2036 and the whole file 2044 bytes.
std::vector<uint8_t> Audio::wav(const Sound& sound) {
    const auto& samples = sound.samples();
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 36 and not 44.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(Sound::kRate);
    put32(Sound::kRate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataSize);
    for (float s : samples) {
        // Clamping comes before the conversion, since a louder sample would overflow 16 bits and
        // wrap round. Full scale is 32767 either way, so -1 becomes -32767.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        put16(static_cast<uint16_t>(v));
    }
    return bytes;
}

}  // namespace content
