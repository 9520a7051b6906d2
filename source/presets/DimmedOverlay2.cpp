#include "DimmedOverlay2.h"

DimmedOverlay2::DimmedOverlay2()
{
    setAlwaysOnTop (true);
}

DimmedOverlay2::~DimmedOverlay2() = default;

void DimmedOverlay2::mouseDown (const juce::MouseEvent&)
{
    // The handler closes the browser, which deletes this overlay: call a
    // copy, so the function being run is not destroyed under itself, and
    // touch nothing of the overlay afterwards.
    if (const auto callback = onClick)
        callback();
}

void DimmedOverlay2::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (opacity));
}
