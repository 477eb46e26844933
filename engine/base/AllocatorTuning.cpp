#include "engine/base/AllocatorTuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void AllocatorTuning::apply() {
#if defined(__GLIBC__)
    // Pictures take blocks of megabytes that are freed when their scene goes. glibc would raise
    // its mmap threshold after the first such free and keep the later ones in its heap; a fixed
    // threshold hands every large block back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    // The software rasterizer takes some 25 MB of small blocks for a frame of 50,000 sprites and
    // frees them once the frame is drawn. With the default threshold (fixed once the mmap
    // threshold is) the heap's free top went back to the system after every frame and was
    // faulted in again by the next, 40 % of such a frame; below this size it stays.
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

}  // namespace engine
