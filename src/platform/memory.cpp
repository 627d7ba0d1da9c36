#include "platform/memory.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zp {

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks below 32 MB come from the heap rather than their own mapping,
    // and up to 64 MB free at the heap's top stays there. Larger blocks
    // (whole movies' frames, huge pictures) still go back at once.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace zp
