/*
 * Checks through the process's page-fault count that a large freed buffer stays with the process
 * for reuse. The first use faults its pages in; only the second, after the setting is made, is
 * measured.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

// Counts for the whole process since its start, so only the difference between two calls means
// anything.
long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// A layout-sized buffer taken, written and freed.
void useBuffer(std::size_t size)
{
    char *p = static_cast<char *>(std::malloc(size));
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, size);
    asm volatile("" : : "r"(p) : "memory"); // the writes must happen
    std::free(p);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(KeepFreedMemory, ABufferFreedAndTakenAgainIsNotFaultedInAgain)
{
    if (kOwnAllocator) GTEST_SKIP() << "the address sanitizer's allocator keeps memory its own way";
    zp::KeepFreedMemoryForReuse();
    // The limit of 256 faults is a sixteenth of these pages, leaving room for unrelated ones.
    constexpr std::size_t kSize = 16u << 20; // 4096 pages
    useBuffer(kSize);
    const long before = minorFaults();
    useBuffer(kSize);
    const long faults = minorFaults() - before;
    // Handed back to the system, every page would fault in again.
    EXPECT_LT(faults, 256) << faults << " page faults taking the same buffer a second time";
}
