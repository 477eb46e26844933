/*
 * Turns the settings into MIDI notes, renders them in one go, then mixes the cheer in and scales
 * the result.
 */
#include "content/toolkit/SuccessJingle.h"

#include "content/toolkit/Audio.h"

namespace content {

Sound SuccessJingle::render() const {
    // A MIDI channel holds one program at a time, so a chord with its own instrument needs a
    // second channel.
    const bool ownChannel = chordProgram != melodyProgram;
    const int chordChannel = ownChannel ? 1 : 0;
    std::vector<Audio::Note> notes;
    for (size_t i = 0; i < melody.size(); ++i)
        notes.push_back({static_cast<double>(i) * step, noteLength, melody[i], melodyVelocity, 0});
    for (int key : chord)
        notes.push_back({chordAt, chordLength, key, chordVelocity, chordChannel});
    std::vector<Audio::Program> programs = {{0, melodyProgram}};
    if (ownChannel) programs.push_back({chordChannel, chordProgram});
    Sound sound = Audio::midi(notes, programs, tail);
    if (cheer) sound.mix(Audio::speak(cheer->text, cheer->pitch, 150), cheer->at, cheer->gain);
    // Comes after the cheer, so that the voice counts towards the peak.
    if (normalized) sound.normalize();
    return sound;
}

}  // namespace content
