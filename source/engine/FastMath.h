#pragma once

#include <cstdint>
#include <cstring>

namespace QwCompEngine
{
/** Branch-free base-10 logarithm and power in single precision, written so
    that the compiler vectorises loops over them four values at a time (the C
    library's versions are opaque calls). Their errors are far below what the
    compressor's 0.01 dB budget leaves for them. */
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

    /** log10 (x) for positive, finite, normal x, in single precision: within
        1e-6 of the true value (1.4e-5 dB as 20 log10). */
    inline float log10 (float x) noexcept
    {
        const auto bits = bitsOf (x);
        const auto shifted = bits - 0x3f3504f3u; // sqrt(0.5)
        const auto exponent = (float) ((std::int32_t) shifted >> 23);
        const auto m = floatOf ((shifted & 0x007fffffu) + 0x3f3504f3u);

        // ln m = 2 atanh t, t = (m - 1) / (m + 1) within +-0.1716
        const float t = (m - 1.0f) / (m + 1.0f);
        const float t2 = t * t;
        const float series = (2.0f * t) * ((1.0f + t2 * (1.0f / 3.0f)) + (t2 * t2) * ((1.0f / 5.0f) + t2 * (1.0f / 7.0f)));
        return exponent * 0.30102999566f + series * 0.43429448190f;
    }

    /** 10^y for y within about -37 .. 38 (beyond that it saturates), in
        single precision: within 2e-6 of itself (1.2e-5 dB). */
    inline float exp10 (float y) noexcept
    {
        float z = y * 3.32192809489f; // log2 (10)
        z = z >= -126.0f ? z : -126.0f;
        z = z <= 127.0f ? z : 127.0f;

        const float shifter = 12582912.0f; // 1.5 * 2^23: adding it rounds to an integer
        const float rounded = (z + shifter) - shifter;
        const float f = (z - rounded) * 0.69314718056f; // within +-0.347
        const auto n = (std::int32_t) rounded;

        const float f2 = f * f;
        const float p = (1.0f + f) + f2 * ((0.5f + f * (1.0f / 6.0f)) + f2 * ((1.0f / 24.0f + f * (1.0f / 120.0f)) + f2 * (1.0f / 720.0f)));
        return p * floatOf ((std::uint32_t) (n + 127) << 23);
    }
} // namespace FastMath
} // namespace QwCompEngine
