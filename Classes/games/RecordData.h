#pragma once
// One event of the music toy's recorder: which key was pressed and when, counted from the
// moment the recording started. The end mark (key -1) closes a recording at the time it
// was stopped, so that a playback lasts as long as the recording did.

struct RecordData {
    static constexpr int kEndMark = -1;

    float time = 0;  // seconds since the recording started
    int key = kEndMark;

    bool isEndMark() const { return key == kEndMark; }
};
