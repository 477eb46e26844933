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
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The software rasterizer takes some 25 MB of small blocks for a frame of 50,000 sprites and
    // frees them once the frame is drawn. With the default trim threshold (which stays fixed
    // once the mmap threshold is) the heap's free top went back to the system after every such
    // frame and was faulted in again by the next, a third of the frame's time. Up to this size
    // it stays; the top pad keeps its default, as a larger one gained nothing.
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
}

}  // namespace engine
