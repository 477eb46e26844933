#include "engine/base/AllocatorTuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void AllocatorTuning::apply() {
#if defined(__GLIBC__)
    // Pictures are decoded on their own thread and reach the GPU a few a frame within a time
    // budget, so the page faults of a fresh block of a picture's size no longer land in one
    // frame all together. Kept in the heap, such blocks were what the heap held between
    // scenes: one scene's pictures freed below the next one's. From 128 KB on (a sheet of
    // 184 x 228 icons is 164 KB) they are mapped from the system and go back to it when
    // freed (at 1 MB the demo's peak was 1 MB higher; at 128 KB no frame or benchmark is
    // slower). Smaller blocks (a label's text, a button's picture) still come from the heap.
    // A fixed threshold: glibc's own would follow the largest block freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
