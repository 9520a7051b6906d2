#pragma once

#include <juce_core/juce_core.h>

#include <dlfcn.h>

/** The X server's own pointer, moved and clicked through the XTEST
    extension: every window on the screen sees the events as a user's, also
    the windows a hosted plug-in opens with its own copy of JUCE. The pointer
    goes back where it was when this goes, and a test using it must run
    alone on its display. Loaded at run time like JUCE loads X11, so nothing
    links against X. */
class ScreenMouse
{
public:
    ScreenMouse()
    {
        x11 = ::dlopen ("libX11.so.6", RTLD_LAZY);
        xtst = ::dlopen ("libXtst.so.6", RTLD_LAZY);

        if (x11 == nullptr || xtst == nullptr)
            return;

        openDisplay = reinterpret_cast<OpenDisplay> (::dlsym (x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<CloseDisplay> (::dlsym (x11, "XCloseDisplay"));
        flush = reinterpret_cast<Flush> (::dlsym (x11, "XFlush"));
        fakeMotion = reinterpret_cast<FakeMotion> (::dlsym (xtst, "XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<FakeButton> (::dlsym (xtst, "XTestFakeButtonEvent"));
        auto rootWindow = reinterpret_cast<RootWindow> (::dlsym (x11, "XDefaultRootWindow"));
        auto queryPointer = reinterpret_cast<QueryPointer> (::dlsym (x11, "XQueryPointer"));

        if (openDisplay == nullptr || closeDisplay == nullptr || flush == nullptr || fakeMotion == nullptr
            || fakeButton == nullptr || rootWindow == nullptr || queryPointer == nullptr)
            return;

        display = openDisplay (nullptr);

        if (display == nullptr)
            return;

        unsigned long root = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        queryPointer (display, rootWindow (display), &root, &child, &start.x, &start.y, &windowX, &windowY, &buttons);
    }

    ~ScreenMouse()
    {
        if (display == nullptr)
            return;

        moveTo (start);
        closeDisplay (display);
    }

    bool isAvailable() const { return display != nullptr; }

    void moveTo (juce::Point<int> screenPosition)
    {
        fakeMotion (display, -1, screenPosition.x, screenPosition.y, 0);
        flush (display);
    }

    /** A left-button press and release where the pointer is. */
    void click()
    {
        fakeButton (display, 1, 1, 0);
        fakeButton (display, 1, 0, 0);
        flush (display);
    }

private:
    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    using Flush = int (*) (void*);
    using FakeMotion = int (*) (void*, int, int, int, unsigned long);
    using FakeButton = int (*) (void*, unsigned int, int, unsigned long);
    using RootWindow = unsigned long (*) (void*);
    using QueryPointer = int (*) (void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*, unsigned int*);

    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    Flush flush = nullptr;
    FakeMotion fakeMotion = nullptr;
    FakeButton fakeButton = nullptr;
    juce::Point<int> start;
};
