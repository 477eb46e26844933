#include "engine/base/AllocatorTuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void AllocatorTuning::apply() {
#if defined(__GLIBC__)
    // A picture of the games' size (1024 x 614, 2.5 MB) takes several blocks on its way to the
    // GPU (decoded, premultiplied, the driver's copy), freed again at once. Mapped from the
    // system each time, every page of them was faulted in and every unmapping stopped the
    // rasterizer's threads: 3.5 ms more in a frame that builds two pictures. Up to 4 MB they
    // come from the heap; larger ones (a whole sheet) still go back to the system when freed.
    // A fixed threshold: glibc's own would follow the largest block freed.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    // The software rasterizer takes some 25 MB of small blocks for a frame of 50,000 sprites and
    // frees them once the frame is drawn. With the default trim threshold (which stays fixed
    // once the mmap threshold is) the heap's free top went back to the system after every such
    // frame and was faulted in again by the next, a third of the frame's time. Up to this size
    // it stays; the top pad keeps its default, as a larger one gained nothing.
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
}

// The pictures a scene freed stay in the heap below its top, which trimming does not reach;
// this returns their pages as well, keeping the process's peak at what one scene needs.
void AllocatorTuning::releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
