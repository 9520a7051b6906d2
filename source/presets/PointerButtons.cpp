#include "PointerButtons.h"

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>

namespace
{
    /** Asks the X server over a connection of its own. JUCE's own realtime
        query also marks its record of the buttons as stale, and the next
        event it dispatches then takes the buttons of this moment for the
        moment that event was made: a mouse move still queued from before a
        press turns into a press of its own, on whatever lay under it. */
    class XServerPointer
    {
    public:
        XServerPointer()
        {
            library = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

            if (library == nullptr)
                return;

            auto* open = reinterpret_cast<OpenDisplay> (::dlsym (library, "XOpenDisplay"));
            closeDisplay = reinterpret_cast<CloseDisplay> (::dlsym (library, "XCloseDisplay"));
            rootWindow = reinterpret_cast<RootWindow> (::dlsym (library, "XDefaultRootWindow"));
            queryPointer = reinterpret_cast<QueryPointer> (::dlsym (library, "XQueryPointer"));

            if (open != nullptr && closeDisplay != nullptr && rootWindow != nullptr && queryPointer != nullptr)
                display = open (nullptr);
        }

        ~XServerPointer()
        {
            if (display != nullptr)
                closeDisplay (display);

            if (library != nullptr)
                ::dlclose (library);
        }

        bool isAvailable() const { return display != nullptr; }

        bool isAnyButtonDown() const
        {
            unsigned long root = 0, child = 0;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned int mask = 0;

            if (queryPointer (display, rootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &mask) == 0)
                return false;

            // Button1Mask, Button2Mask and Button3Mask; 4 and 5 are the wheel.
            return (mask & ((1u << 8) | (1u << 9) | (1u << 10))) != 0;
        }

    private:
        using OpenDisplay = void* (*) (const char*);
        using CloseDisplay = int (*) (void*);
        using RootWindow = unsigned long (*) (void*);
        using QueryPointer = int (*) (void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*, unsigned int*);

        void* library = nullptr;
        void* display = nullptr;
        CloseDisplay closeDisplay = nullptr;
        RootWindow rootWindow = nullptr;
        QueryPointer queryPointer = nullptr;

        JUCE_DECLARE_NON_COPYABLE (XServerPointer)
    };
} // namespace
#endif

namespace PointerButtons
{
    bool isAnyDown()
    {
       #if JUCE_LINUX || JUCE_BSD
        static const XServerPointer server;

        if (server.isAvailable())
            return server.isAnyButtonDown();
       #endif

        return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
    }
} // namespace PointerButtons
