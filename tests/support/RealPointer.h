#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <dlfcn.h>

/** The X server's own pointer, moved and pressed through the XTEST
    extension: every window on the screen sees the events as a user's, also
    the windows of other applications and those a hosted plug-in opens with
    its own copy of JUCE. A held button is let go and the pointer goes back
    where it was when this goes; a test using it must run alone on its
    display. Loaded at run time like JUCE loads X11, so nothing links
    against X; unavailable without libXtst. */
class RealPointer
{
public:
    RealPointer()
    {
        x11 = ::dlopen ("libX11.so.6", RTLD_LAZY);
        xtst = ::dlopen ("libXtst.so.6", RTLD_LAZY);

        if (x11 == nullptr || xtst == nullptr)
            return;

        openDisplay = reinterpret_cast<OpenDisplay> (::dlsym (x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<CloseDisplay> (::dlsym (x11, "XCloseDisplay"));
        sync = reinterpret_cast<Sync> (::dlsym (x11, "XSync"));
        fakeButton = reinterpret_cast<FakeButton> (::dlsym (xtst, "XTestFakeButtonEvent"));
        fakeMotion = reinterpret_cast<FakeMotion> (::dlsym (xtst, "XTestFakeMotionEvent"));
        rootWindow = reinterpret_cast<RootWindow> (::dlsym (x11, "XDefaultRootWindow"));
        queryPointer = reinterpret_cast<QueryPointer> (::dlsym (x11, "XQueryPointer"));

        if (openDisplay != nullptr && closeDisplay != nullptr && sync != nullptr && fakeButton != nullptr
            && fakeMotion != nullptr && rootWindow != nullptr && queryPointer != nullptr)
            display = openDisplay (nullptr);

        if (display != nullptr)
            start = query().position;
    }

    ~RealPointer()
    {
        if (display == nullptr)
            return;

        if (pressed)
            release();

        moveTo (start);
        closeDisplay (display);
    }

    bool isAvailable() const { return display != nullptr; }

    void moveTo (juce::Point<int> screenPosition)
    {
        fakeMotion (display, -1, screenPosition.x, screenPosition.y, 0);
        sync (display, 0);
    }

    /** The top-level window under the pointer, as the X server sees the
        stacking of every application's windows now. */
    unsigned long windowUnderPointer() const { return query().child; }

    void press()
    {
        fakeButton (display, 1, 1, 0);
        sync (display, 0);
        pressed = true;
    }

    void release()
    {
        fakeButton (display, 1, 0, 0);
        sync (display, 0);
        pressed = false;
    }

    /** A left-button press and release where the pointer is. */
    void click()
    {
        press();
        release();
    }

private:
    struct PointerState
    {
        juce::Point<int> position;
        unsigned long child = 0;
    };

    PointerState query() const
    {
        PointerState state;
        unsigned long root = 0;
        int x = 0, y = 0;
        unsigned int mask = 0;
        queryPointer (display, rootWindow (display), &root, &state.child, &state.position.x, &state.position.y, &x, &y, &mask);
        return state;
    }

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    using Sync = int (*) (void*, int);
    using FakeButton = int (*) (void*, unsigned int, int, unsigned long);
    using FakeMotion = int (*) (void*, int, int, int, unsigned long);
    using RootWindow = unsigned long (*) (void*);
    using QueryPointer = int (*) (void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*, unsigned int*);

    void* x11 = nullptr;
    void* xtst = nullptr;
    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    Sync sync = nullptr;
    FakeButton fakeButton = nullptr;
    FakeMotion fakeMotion = nullptr;
    RootWindow rootWindow = nullptr;
    QueryPointer queryPointer = nullptr;
    void* display = nullptr;
    juce::Point<int> start;
    bool pressed = false;
};
