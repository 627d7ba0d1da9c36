#pragma once
// The simulator's random numbers: one seeded generator that can be reset so a
// run is reproducible.
#include <cstdint>
#include <random>

namespace zp {

class TRandom {
public:
    explicit TRandom(std::uint32_t seed = 1) : fGen(seed) {}
    void seed(std::uint32_t s) { fGen.seed(s); }
    // 0 <= result < range (0 when range <= 0), like Delphi's Random(range).
    int next(int range)
    {
        if (range <= 0) return 0;
        return static_cast<int>(fGen() % static_cast<std::uint32_t>(range));
    }

private:
    std::mt19937 fGen;
};

} // namespace zp
