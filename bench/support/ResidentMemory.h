#pragma once

// The process's resident memory, for the round trips that must end where they started.
class ResidentMemory {
  public:
    static long kib();
};
