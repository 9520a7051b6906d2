#pragma once

#include <cmath>

/** The TRANS X saturator: (4 / pi) * atan (v) in single precision. Unity at 1,
    +2.1 dB for small signals, approaching 2 in magnitude for large ones. */
inline float transXSaturate (float v) noexcept
{
    return 2.0f * (std::atan (v) * 0.63661975f);
}
