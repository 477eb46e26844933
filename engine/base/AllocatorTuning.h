#pragma once
// The C library allocator's settings for a process that draws frames: the runner, the phone
// library and the benchmarks apply them once at start-up, before the first frame.

namespace engine {

class AllocatorTuning {
  public:
    // Does nothing on C libraries other than glibc, whose defaults are kept there.
    static void apply();
    // Hands the allocator's free pages back to the system (glibc only); the director calls it
    // when a scene has gone.
    static void releaseFreeMemory();
};

}  // namespace engine
