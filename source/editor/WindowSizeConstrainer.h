#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvane::license
{
    //==============================================================================
    /** The sizes the plug-in window may take: widths from 450 to 1350 pixels,
        each with one height, the 900 x 506 base scaled by width / 900 and
        rounded. Every size the window is given goes through one of two
        rules: a host's offer gets the largest allowed size that fits inside
        it, so no part of the window lies outside the host's frame; a drag on
        the corner resizer follows the dragged corner along the edge that
        moved most.
    */
    class WindowSizeConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        enum class Rule
        {
            fitInside,
            followDrag
        };

        explicit WindowSizeConstrainer (Rule);

        static constexpr int baseWidth = 900;
        static constexpr int baseHeight = 506;
        static constexpr int minimumWidth = baseWidth / 2;
        static constexpr int maximumWidth = baseWidth * 3 / 2;

        /** The one height that goes with an allowed width. */
        static int heightFor (int width);

        /** The width for a remembered ratio of the base width, rounded, so a
            ratio stored as width / 900 gives that width back; 900 for a ratio
            that is not a finite number from 0.5 to 1.5. */
        static int widthForRatio (double ratio);

        /** The largest allowed size inside width x height; the smallest
            allowed size when none fits, the largest when more than that fits. */
        static juce::Rectangle<int> fittedInside (int width, int height);

        /** The allowed size for a corner dragged to width x height from a
            window of the previous size. */
        static juce::Rectangle<int> followingDrag (int width, int height, juce::Rectangle<int> previous);

        void checkBounds (juce::Rectangle<int>& bounds,
                          const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits,
                          bool isStretchingTop,
                          bool isStretchingLeft,
                          bool isStretchingBottom,
                          bool isStretchingRight) override;

    private:
        Rule rule;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowSizeConstrainer)
    };
} // namespace palvane::license
