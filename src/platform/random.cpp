/*
 * Hands out one shared generator, seeded with 1 on first use.
 */
#include "platform/random.h"

namespace zp {
TRandom &randomGenerator()
{
    static TRandom r(1);
    return r;
}
} // namespace zp
