// Every benchmark program starts with the allocator settings of the runner and the phone
// library, so that what it measures is what they run.

#include "engine/base/AllocatorTuning.h"

namespace {

struct AllocatorAtStartUp {
    AllocatorAtStartUp() { engine::AllocatorTuning::apply(); }
} atStartUp;

}  // namespace
