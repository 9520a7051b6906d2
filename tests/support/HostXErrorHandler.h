#pragma once

#include <juce_core/juce_core.h>

#include <dlfcn.h>

/** Hosts install an X error handler of their own; JUCE does it for
    applications, not for plug-ins or test programs. Without one, Xlib ends
    the process on the first non-fatal error, and on a bare X server (Xvfb,
    no window manager) every new JUCE window causes one: it names the
    WM_PROTOCOLS atom, which only a window manager has created. Like JUCE's
    own handler, this one ignores the error. Call before a component goes on
    the desktop. */
inline void installHostXErrorHandler()
{
    static const bool installed = []
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);

        // The same library JUCE loads at run time, so the handler is shared.
        auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY);
        auto* setHandler = x11 != nullptr ? reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")) : nullptr;

        if (setHandler == nullptr)
            return false;

        setHandler ([] (void*, void*) { return 0; });
        return true;
    }();

    juce::ignoreUnused (installed);
}
