#pragma once

#include <cstdint>

namespace quillane {

// Rnd's generator: a 24-bit linear congruential sequence, so a fresh engine
// draws the same numbers as the classic one (0.7055475 first).
class ScriptRandom {
public:
    // Rnd(x) with x as a Single: x > 0 (or no argument) draws the next value,
    // x = 0 repeats the last one, x < 0 reseeds from x's bits and then draws.
    float next(float x = 1.0f);

private:
    std::uint32_t m_state = 327680;
};

} // namespace quillane
