#include "host/desktop/Allocator.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace desktop {

void returnLargeBuffersToTheSystem() {
#if defined(M_MMAP_THRESHOLD)
    // A fixed threshold: left alone, glibc raises it after the first large
    // free, and later pictures land in the heap, which seldom shrinks.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace desktop
