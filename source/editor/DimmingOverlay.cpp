/*
 * Paints half-transparent black over its whole area and hides itself on any press; its owner sizes
 * it and shows it again.
 */
#include "DimmingOverlay.h"

namespace palvane::license
{
    DimmingOverlay::DimmingOverlay() = default;
    DimmingOverlay::~DimmingOverlay() = default;

    void DimmingOverlay::mouseDown (const juce::MouseEvent&)
    {
        setVisible (false);
    }

    void DimmingOverlay::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    }
} // namespace palvane::license
