#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The state of the mouse buttons as the window system has it now, wherever
    the pointer is: over this plug-in's windows or over another
    application's. */
namespace PointerButtons
{
    /** True while any mouse button is held down. */
    bool isAnyDown();
} // namespace PointerButtons
