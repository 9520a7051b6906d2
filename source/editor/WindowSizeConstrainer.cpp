#include "WindowSizeConstrainer.h"

#include <cmath>

namespace palvane::license
{
    namespace
    {
        int allowedWidth (int width)
        {
            return juce::jlimit (WindowSizeConstrainer::minimumWidth, WindowSizeConstrainer::maximumWidth, width);
        }

        juce::Rectangle<int> sizeFor (int width)
        {
            const auto w = allowedWidth (width);
            return { w, WindowSizeConstrainer::heightFor (w) };
        }

        /** The widest width whose height is at most the given one. */
        int widestFor (int height)
        {
            // heightFor (w) <= h  <=>  w * 506 + 450 < (h + 1) * 900  <=>  w * 506 <= h * 900 + 449
            constexpr auto halfWidth = WindowSizeConstrainer::baseWidth / 2;
            return height < 0 ? 0 : (height * WindowSizeConstrainer::baseWidth + halfWidth - 1) / WindowSizeConstrainer::baseHeight;
        }
    } // namespace

    WindowSizeConstrainer::WindowSizeConstrainer (Rule r)
        : rule (r)
    {
        // What hosts read: the VST3 wrapper fits a host's frame from these.
        setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
        setSizeLimits (minimumWidth, heightFor (minimumWidth), maximumWidth, heightFor (maximumWidth));
    }

    int WindowSizeConstrainer::heightFor (int width)
    {
        // Rounded to the nearest: JUCE's VST3 wrapper fits a host's frame
        // to the aspect ratio itself, and maps exactly these sizes (and not
        // truncated heights) onto themselves.
        return (width * baseHeight + baseWidth / 2) / baseWidth;
    }

    int WindowSizeConstrainer::widthForRatio (double ratio)
    {
        if (! std::isfinite (ratio) || ratio < 0.5 || ratio > 1.5)
            return baseWidth;

        return juce::roundToInt (ratio * baseWidth);
    }

    juce::Rectangle<int> WindowSizeConstrainer::fittedInside (int width, int height)
    {
        return sizeFor (juce::jmin (width, widestFor (height)));
    }

    juce::Rectangle<int> WindowSizeConstrainer::followingDrag (int width, int height, juce::Rectangle<int> previous)
    {
        // The edge that moved most, relative to the window, leads.
        const auto widthChange = previous.getWidth() > 0 ? std::abs (width / (double) previous.getWidth() - 1.0) : 1.0;
        const auto heightChange = previous.getHeight() > 0 ? std::abs (height / (double) previous.getHeight() - 1.0) : 0.0;

        if (widthChange >= heightChange)
            return sizeFor (width);

        return sizeFor (juce::roundToInt (height * (double) baseWidth / (double) baseHeight));
    }

    void WindowSizeConstrainer::checkBounds (juce::Rectangle<int>& bounds,
                                             const juce::Rectangle<int>& previousBounds,
                                             const juce::Rectangle<int>&,
                                             bool isStretchingTop,
                                             bool isStretchingLeft,
                                             bool,
                                             bool)
    {
        const auto size = rule == Rule::fitInside ? fittedInside (bounds.getWidth(), bounds.getHeight())
                                                  : followingDrag (bounds.getWidth(), bounds.getHeight(), previousBounds);

        // A dragged top or left edge moves; the opposite edges stay put.
        const auto x = isStretchingLeft ? bounds.getRight() - size.getWidth() : bounds.getX();
        const auto y = isStretchingTop ? bounds.getBottom() - size.getHeight() : bounds.getY();
        bounds = { x, y, size.getWidth(), size.getHeight() };
    }
} // namespace palvane::license
