#include "TempHomeFolder.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // The plug-in writes its presets under HOME: a fresh temporary one.
    TempHomeFolder::install();

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
