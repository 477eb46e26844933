#pragma once
// Frees every engine singleton and forgets every hook, leaving the engine as at process start.
// Tests and benchmarks call it between runs; the app never needs it.

namespace engine {

class EngineReset {
  public:
    // The director goes first: its scenes hold textures and frames of the caches. Pending HTTP
    // requests are dropped, so a reply of one run never reaches the next.
    static void everything();
};

}  // namespace engine
