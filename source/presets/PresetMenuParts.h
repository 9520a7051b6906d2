#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing and list behaviour shared by the category menu and the preset
    submenu. */
namespace PresetMenuParts
{
    /** An alpha as an 8-bit value: 0 at or below 0, 255 at or above 1,
        otherwise rounded. */
    juce::uint8 alphaByte (float alpha);

    juce::Colour whiteAt (float alpha);

    /** The soft shadow: passes from the outermost in, each darker. Pass k
        grows the window by k * growth on every side. */
    void paintShadow (juce::Graphics& g, int passes, float growth, float width, float height, float cornerSize);

    /** Fine specks of white over the area, the same pattern on every paint:
        per dot, x, y and alpha are drawn from a generator with a fixed seed. */
    void paintDust (juce::Graphics& g, juce::int64 seed, int dots, float width, float height,
                    float dotSize, float maxAlpha);

    /** The favourite heart centred on cx with its notch near c; halfWidth is
        the distance from the centre to either lobe and depth scales its
        height (1 for the category menu's icon). */
    juce::Path heart (float cx, float c, float halfWidth, float depth);

    /** Mitred joints and butt ends, as every outline in the menus. */
    juce::PathStrokeType thinStroke (float thickness);

    /** The row at a distance below the first row's top, truncated toward
        zero (so a point less than a row above it counts as the first row);
        -1 when beyond the last row. */
    int rowIndex (float offsetFromFirstRow, int rowHeight, int numRows);

    //==============================================================================
    /** The menus' scroll bar: always shown while the list scrolls, its
        colours, a pointing hand, and the menu listening to it. */
    void setUpScrollBar (juce::ScrollBar& bar, juce::ScrollBar::Listener& listener);

    /** Shows the bar at the right edge of a list view of viewHeight whose top
        lies at top, while contentHeight does not fit; otherwise hides it and
        returns scrollOffset to 0. */
    void layOutScrollBar (juce::ScrollBar& bar, int width, int top, int viewHeight, int contentHeight, int& scrollOffset);

    /** Width of the rows: the window's width less the scroll bar while it
        shows. */
    int listWidthBeside (const juce::ScrollBar& bar, int width);

    /** Up (or Down) with the keyboard, where the selection and the mouse
        hover replace each other: from no selection, Up starts at the hovered
        row or the first, Down at the hovered row (nothing when none). Moving
        clears the hover. Returns true when the selection moved. */
    bool stepSelection (int& selectedIndex, int& hoveredIndex, bool down, int numRows);

    /** What JUCE reports as the deltaY of one notch of a wheel that does
        not scroll smoothly; it differs from platform to platform. */
   #if JUCE_WINDOWS
    constexpr float wheelDeltaPerNotch = 60.0f / 256.0f;  // half of WHEEL_DELTA, over 256
   #elif JUCE_MAC
    constexpr float wheelDeltaPerNotch = 10.0f / 256.0f;  // one line of a classic wheel
   #else
    constexpr float wheelDeltaPerNotch = 50.0f / 256.0f;  // X11's wheel buttons
   #endif

    /** Turns wheel movements into a list's scroll offset. A wheel that turns
        in notches moves the list one row per notch on every platform; parts
        of a notch (high-resolution wheels, accelerated ones) add up until
        they make a whole one. A smooth-scrolling device moves it 50 pixels
        per unit of its delta. */
    class WheelScroll
    {
    public:
        /** The offset after the movement, within 0 to maxScroll. */
        int offsetAfter (int scrollOffset, int maxScroll, int rowHeight, const juce::MouseWheelDetails& wheel);

    private:
        float pendingNotches = 0.0f;
    };

    /** The scroll offset that shows a row whose top lies at rowTop in the
        list, changing the offset as little as possible. */
    int offsetShowing (int scrollOffset, int rowTop, int rowHeight, int viewHeight);

    /** True for a key without shift, control, alt or command. */
    bool isPlainKey (const juce::KeyPress& key);

    //==============================================================================
    /** Takes a menu window off the desktop, but not from under a press that
        is still held on it. The window system sends the release to the window
        the press went to, and only while that window stays mapped: were it
        hidden or gone, the release would go to whatever lies beneath (another
        application's window, say), JUCE would never hear of it and would take
        the user's next press for the rest of the old one. So until that
        release the window stays up, unseen and deaf (no alpha, no clicks, no
        keys, moved off every screen), and then goes. */
    class DesktopExit : private juce::MouseListener,
                        private juce::Timer
    {
    public:
        explicit DesktopExit (juce::Component& menuWindow);
        ~DesktopExit() override;

        /** Puts the window on the desktop as a temporary window and shows it,
            also one still waiting for a release to leave. */
        void enter();

        /** Hides the window and takes it off the desktop now, or at the
            release of a press held on it. */
        void leave();

        /** True from a leave() that waits for a release until the window
            has gone (or was entered again). */
        bool isLeaving() const noexcept { return waiting; }

        /** How often a waiting window asks the window system whether the
            buttons are still down, in case the release never reaches it. */
        static constexpr int releaseCheckPeriodMs = 50;

    private:
        void mouseUp (const juce::MouseEvent&) override;
        void timerCallback() override;

        bool isPressHeldOnWindow() const;
        void hideUntilRelease();
        void goNow();
        void stopWaiting();

        /** Hands JUCE the release the window system made but never sent. */
        void releaseHeldPresses();

        juce::Component& window;
        bool waiting = false;
        bool buttonsSeenUp = false;
        juce::Rectangle<int> boundsBeforeLeaving;
        bool interceptedClicks = true, childrenInterceptedClicks = true;

        JUCE_DECLARE_NON_COPYABLE (DesktopExit)
    };
} // namespace PresetMenuParts
