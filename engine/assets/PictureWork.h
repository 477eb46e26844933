#pragma once
// What the main thread spent on pictures in the frame under way: pixels decoded here (or
// waited for from the decoder's thread) and GPU copies made. The director takes the counts at
// the end of each step, so anyone timing frames can tell why one was long.

namespace engine {

struct PictureWork {
    int decoded = 0;
    double decodeMs = 0;
    int uploaded = 0;
    double uploadMs = 0;

    // Main thread only.
    static PictureWork& current() {
        static PictureWork work;
        return work;
    }
    static PictureWork take() {
        PictureWork taken = current();
        current() = {};
        return taken;
    }
};

}  // namespace engine
