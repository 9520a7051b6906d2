/*
 * Checks that a processor can be constructed and reports its name.
 */
#include <gtest/gtest.h>
#include "PluginProcessor.h"
TEST (Smoke, constructs) { OrvidAudioProcessor p; EXPECT_EQ (p.getName(), "HexalonV3"); }
