/*
 * Steps a 24-bit state: a negative x reseeds from its bits, a nonzero x advances, zero repeats;
 * the result is state / 2^24.
 */
#include "tools/ScriptRandom.h"

#include <cstring>

namespace quillane {
namespace {
constexpr std::uint32_t kMask = 0xFFFFFF;
}

float ScriptRandom::next(float x)
{
    if (x < 0) {
        std::uint32_t b = 0;
        std::memcpy(&b, &x, sizeof b);
        m_state = (b + (b >> 24)) & kMask;
    }
    if (x != 0)
        m_state = (m_state * 1140671485u + 12820163u) & kMask;
    return float(m_state) / float(kMask + 1);
}

} // namespace quillane
