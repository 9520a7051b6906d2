/*
 * Limits a knob's mouse hit area to a circle centred in its bounds, with a radius of 0.45 of the
 * shorter side, measured from each pixel's centre.
 */
#include "KnobSlider.h"

namespace palvane::license
{
    bool KnobSlider::hitTest (int x, int y)
    {
        const auto side = (float) juce::jmin (getWidth(), getHeight());
        const auto radius = side * 0.45f;
        const auto fromCentre = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f)
                                    .getDistanceFrom ({ (float) getWidth() * 0.5f, (float) getHeight() * 0.5f });
        return fromCentre <= radius;
    }
} // namespace palvane::license
