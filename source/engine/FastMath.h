#pragma once

#include <cstdint>
#include <cstring>

namespace QwCompEngine
{
/** Branch-free base-10 logarithm and power in single precision, accurate to a
    few units in the last place, written so the compiler can vectorise loops
    over them (the C library's versions are opaque calls). */
namespace FastMath
{
    inline std::uint32_t bitsOf (float x) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits;
    }

    inline float floatOf (std::uint32_t bits) noexcept
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        return x;
    }

    /** log10 (x) for positive, finite, normal x. The reduction and the series
        run in double precision, so the float result is all but exact. */
    inline float log10 (float x) noexcept
    {
        // x = m * 2^e with m in [sqrt(0.5), sqrt(2)); ln m = 2 atanh ((m - 1) / (m + 1)).
        const auto bits = bitsOf (x);
        const auto shifted = bits - 0x3f3504f3u; // sqrt(0.5)
        const auto exponent = (double) ((std::int32_t) shifted >> 23);
        const auto m = (double) floatOf ((shifted & 0x007fffffu) + 0x3f3504f3u);

        const double t = (m - 1.0) / (m + 1.0);
        const double t2 = t * t;
        const double series = t * (2.0 + t2 * (2.0 / 3.0 + t2 * (2.0 / 5.0 + t2 * (2.0 / 7.0 + t2 * (2.0 / 9.0 + t2 * (2.0 / 11.0))))));
        return (float) ((exponent * 0.69314718055994531 + series) * 0.43429448190325182);
    }

    /** 10^y for y within about -37 .. 38; beyond that, and for NaN, it
        saturates (NaN gives the smallest value). */
    inline float exp10 (float y) noexcept
    {
        double z = (double) y * 3.3219280948873623; // log2 (10)
        z = z >= -126.0 ? z : -126.0;
        z = z <= 127.0 ? z : 127.0;

        // Round to nearest by the 1.5 * 2^52 trick, leaving f in [-0.5, 0.5] * ln 2.
        const double shifter = 6755399441055744.0;
        const double rounded = (z + shifter) - shifter;
        const double f = (z - rounded) * 0.69314718055994531;
        const auto n = (std::int32_t) rounded;

        const double p = 1.0 + f * (1.0 + f * (0.5 + f * (1.0 / 6.0 + f * (1.0 / 24.0 + f * (1.0 / 120.0 + f * (1.0 / 720.0 + f * (1.0 / 5040.0 + f * (1.0 / 40320.0))))))));
        return (float) p * floatOf ((std::uint32_t) (n + 127) << 23);
    }
} // namespace FastMath
} // namespace QwCompEngine
