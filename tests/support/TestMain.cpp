#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "TempHome.h"

int main (int argc, char** argv)
{
    // Every test runs with HOME in a fresh temporary folder, so nothing
    // reads or writes the real user's settings or presets.
    TempHome::installForProcess();

    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
