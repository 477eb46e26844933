/*
 * Multiplies the resident page count from /proc/self/statm by the page size; a failed read gives
 * 0.
 */
#include "bench/support/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

long ResidentMemory::kib() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
