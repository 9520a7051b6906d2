/*
 * Drawing helpers, list-row arithmetic, scroll bar set-up and keyboard stepping for the preset
 * menus, plus DesktopExit, which takes a menu window off the desktop. The free functions keep no
 * state; WheelScroll carries pending notches from one wheel event to the next. DesktopExit::enter
 * puts the window on the desktop, and leave removes it at once unless a press that began on the
 * window is still held. In that case hideUntilRelease makes the window invisible, click-through
 * and off screen, and a global mouse listener plus a timer wait for the release. goNow then
 * removes the window and restores its bounds, alpha and click interception.
 */
#include "PresetMenuParts.h"

#include "PointerButtons.h"

namespace PresetMenuParts
{
    // Clamps first, so values outside 0..1 never wrap in the byte cast; 0.2 gives roundToInt
    // (51.0) = 51.
    juce::uint8 alphaByte (float alpha)
    {
        if (alpha <= 0.0f)
            return 0;

        if (alpha >= 1.0f)
            return 255;

        return (juce::uint8) juce::roundToInt (alpha * 255.0f);
    }

    juce::Colour whiteAt (float alpha)
    {
        return juce::Colours::white.withAlpha (alphaByte (alpha));
    }

    // Paints from the outermost layer, k = passes - 1, grown by k * growth on every side with fade
    // 0, to the innermost at full size with alpha 0.35, so darker inner layers cover lighter outer
    // ones. With passes 3 the alphas are 0, alphaByte (0.0875) = 22 and alphaByte (0.35) = 89.
    void paintShadow (juce::Graphics& g, int passes, float growth, float width, float height, float cornerSize)
    {
        const auto last = (float) (passes - 1);

        for (int k = passes - 1; k >= 0; --k)
        {
            const auto fade = 1.0f - (float) k / last;
            g.setColour (juce::Colours::black.withAlpha (alphaByte (0.35f * fade * fade)));

            const auto grow = (float) k * growth;
            g.fillRoundedRectangle (-grow, -grow, width + 2.0f * grow, height + 2.0f * grow, cornerSize);
        }
    }

    // Seeding juce::Random with the caller's seed gives the same dots on every repaint, so the
    // dust stays still. Each dot's top-left corner falls anywhere in width by height.
    void paintDust (juce::Graphics& g, juce::int64 seed, int dots, float width, float height,
                    float dotSize, float maxAlpha)
    {
        juce::Random random (seed);

        for (int i = 0; i < dots; ++i)
        {
            const auto x = random.nextFloat() * width;
            const auto y = random.nextFloat() * height;
            const auto alpha = random.nextFloat() * maxAlpha;

            g.setColour (whiteAt (alpha));
            g.fillEllipse (x, y, dotSize, dotSize);
        }
    }

    // c is the height of both lobes' outer points. The outline starts at the notch, 2.7 * depth
    // below c on the centre line, runs out to the left lobe, down to the tip 8.1 * depth below c,
    // then up the right side and back to the notch. Every vertical offset scales with depth.
    juce::Path heart (float cx, float c, float halfWidth, float depth)
    {
        const auto notch = 2.7f * depth;
        const auto rise = 1.8f * depth;
        const auto lobe = 4.5f * depth;
        const auto tip = 8.1f * depth;

        juce::Path path;
        path.startNewSubPath (cx, c + notch);
        path.cubicTo (cx, c - rise, cx - halfWidth, c - lobe, cx - halfWidth, c);
        path.cubicTo (cx - halfWidth, c + lobe, cx, c + tip, cx, c + tip);
        path.cubicTo (cx, c + tip, cx + halfWidth, c + lobe, cx + halfWidth, c);
        path.cubicTo (cx + halfWidth, c - lobe, cx, c - rise, cx, c + notch);
        path.closeSubPath();
        return path;
    }

    juce::PathStrokeType thinStroke (float thickness)
    {
        return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
    }

    // Gives -1 for a zero or negative row height and for any row outside 0..numRows - 1. Offset 45
    // with rowHeight 20 gives row 2 when numRows is above 2.
    int rowIndex (float offsetFromFirstRow, int rowHeight, int numRows)
    {
        if (rowHeight <= 0)
            return -1;

        const auto row = (int) (offsetFromFirstRow / (float) rowHeight);
        return row >= 0 && row < numRows ? row : -1;
    }

    //==============================================================================
    void setUpScrollBar (juce::ScrollBar& bar, juce::ScrollBar::Listener& listener)
    {
        bar.addListener (&listener);
        // layOutScrollBar decides visibility itself.
        bar.setAutoHide (false);
        bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0x801a1a1a));
        bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xb2ffffff));
        bar.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xcc2a2a2a));
        bar.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    // The bar shows only when the content is taller than the view. It sits at the right edge, at
    // most 12 pixels wide, inset 5 pixels at top and bottom. When it is hidden, the offset returns
    // to 0 so the list is not left scrolled past content that now fits.
    void layOutScrollBar (juce::ScrollBar& bar, int width, int top, int viewHeight, int contentHeight, int& scrollOffset)
    {
        if (contentHeight > viewHeight)
        {
            if (! bar.isVisible())
                bar.setVisible (true);

            const auto barWidth = juce::jmax (0, juce::jmin (width, 12));
            bar.setBounds (width - barWidth, top + 5, barWidth, juce::jmax (0, viewHeight - 10));
            bar.setRangeLimits (0.0, (double) contentHeight);
            bar.setCurrentRange ((double) scrollOffset, (double) viewHeight);
        }
        else
        {
            bar.setVisible (false);
            scrollOffset = 0;
        }
    }

    int listWidthBeside (const juce::ScrollBar& bar, int width)
    {
        // Takes up to 10 pixels from the list's width only while the bar shows.
        return bar.isVisible() ? width - juce::jmin (width, 10) : width;
    }

    // With no selection, stepping down starts from the hovered row, so with nothing hovered
    // nothing moves; stepping up starts from the hovered row or 0. No selection and row 3 hovered:
    // down selects 4. selectedIndex can change even when false is returned. Clearing the hover
    // lets the highlight follow the keys.
    bool stepSelection (int& selectedIndex, int& hoveredIndex, bool down, int numRows)
    {
        if (selectedIndex < 0)
            selectedIndex = down ? hoveredIndex : juce::jmax (hoveredIndex, 0);

        const auto canMove = down ? selectedIndex != -1 && selectedIndex < numRows - 1 : selectedIndex > 0;

        if (! canMove)
            return false;

        selectedIndex += down ? 1 : -1;
        hoveredIndex = -1;
        return true;
    }

    // Smooth wheels move 50 pixels per unit of deltaY; notched wheels gather fractional notches
    // and move whole rows. A positive deltaY lowers the offset. The result stays within
    // 0..maxScroll.
    int WheelScroll::offsetAfter (int scrollOffset, int maxScroll, int rowHeight, const juce::MouseWheelDetails& wheel)
    {
        if (maxScroll <= 0)
            return scrollOffset;

        float target = 0.0f;

        if (wheel.isSmooth)
        {
            target = (float) scrollOffset - 50.0f * wheel.deltaY;
        }
        else
        {
            const auto notches = wheel.deltaY / wheelDeltaPerNotch;

            // A turn the other way starts afresh rather than paying off the
            // remainder of the last one.
            if (notches * pendingNotches < 0.0f)
                pendingNotches = 0.0f;

            pendingNotches += notches;

            // Whole notches, forgiving the rounding of a platform's fraction.
            const auto whole = (int) (pendingNotches + (pendingNotches > 0.0f ? 1.0e-3f : -1.0e-3f));
            pendingNotches -= (float) whole;

            if (whole == 0)
                return scrollOffset;

            target = (float) (scrollOffset - whole * rowHeight);
        }

        target = juce::jlimit (0.0f, (float) maxScroll, target);
        // Landing exactly on the current offset returns it untouched rather than a rounded copy.
        return target == (float) scrollOffset ? scrollOffset : juce::roundToInt (target);
    }

    // Scrolls the least that shows the whole row. Offset 0, rowTop 100, rowHeight 20, viewHeight
    // 80: 120 exceeds 80, so the result is 40 and the row's bottom meets the view's bottom.
    int offsetShowing (int scrollOffset, int rowTop, int rowHeight, int viewHeight)
    {
        if (rowTop < scrollOffset)
            return rowTop;

        if (rowTop - scrollOffset + rowHeight > viewHeight)
            return rowTop + rowHeight - viewHeight;

        return scrollOffset;
    }

    bool isPlainKey (const juce::KeyPress& key)
    {
        return ! key.getModifiers().isAnyModifierKeyDown();
    }

    //==============================================================================
    DesktopExit::DesktopExit (juce::Component& menuWindow)
        : window (menuWindow)
    {
    }

    DesktopExit::~DesktopExit()
    {
        stopWaiting();
    }

    // An earlier leave may still be waiting. Cancelling it restores alpha and click interception
    // so the window comes back usable.
    void DesktopExit::enter()
    {
        if (waiting)
        {
            stopWaiting();
            window.setAlpha (1.0f);
            window.setInterceptsMouseClicks (interceptedClicks, childrenInterceptedClicks);
        }

        if (! window.isOnDesktop())
            window.addToDesktop (juce::ComponentPeer::windowIsTemporary);

        window.setVisible (true);
    }

    void DesktopExit::leave()
    {
        // A second leave while waiting changes nothing; the release or the timer ends the wait.
        if (waiting)
            return;

        if (window.isOnDesktop() && isPressHeldOnWindow())
        {
            hideUntilRelease();
            return;
        }

        goNow();
    }

    // The window stays on the desktop so the window system keeps routing the held press to it.
    // Keyboard focus goes first so keys do not reach an invisible window. Click flags and bounds
    // are saved for goNow to restore.
    void DesktopExit::hideUntilRelease()
    {
        if (window.hasKeyboardFocus (true))
            window.giveAwayKeyboardFocus();

        window.getInterceptsMouseClicks (interceptedClicks, childrenInterceptedClicks);
        window.setInterceptsMouseClicks (false, false);
        window.setAlpha (0.0f);

        // Not every window system fades a window (X11 without a compositor
        // does not), but none shows one beyond the screens. Moving it keeps
        // the window system's hold of the press.
        boundsBeforeLeaving = window.getBounds();
        const auto screens = juce::Desktop::getInstance().getDisplays().getTotalBounds (false);
        window.setTopLeftPosition (screens.getX() - window.getWidth() - 100, screens.getY() - window.getHeight() - 100);

        // Every component's mouse-up passes the desktop's listeners, also
        // one that reaches this window through another window.
        juce::Desktop::getInstance().addGlobalMouseListener (this);
        waiting = true;
        buttonsSeenUp = false;
        startTimer (releaseCheckPeriodMs);
    }

    void DesktopExit::goNow()
    {
        // Read before stopWaiting clears it: restoring is needed only after hideUntilRelease.
        const auto wasWaiting = waiting;
        stopWaiting();

        window.setVisible (false);

        if (window.isOnDesktop())
            window.removeFromDesktop();

        if (wasWaiting)
        {
            window.setBounds (boundsBeforeLeaving);
            window.setAlpha (1.0f);
            window.setInterceptsMouseClicks (interceptedClicks, childrenInterceptedClicks);
        }
    }

    // Arrives through the global listener for a mouse-up on any component.
    void DesktopExit::mouseUp (const juce::MouseEvent&)
    {
        if (waiting && ! isPressHeldOnWindow())
            goNow();
    }

    // Any button down resets the two-check count. After two checks with the buttons up while a
    // press still shows as held, the release is taken as lost and is synthesised.
    void DesktopExit::timerCallback()
    {
        if (! isPressHeldOnWindow())
        {
            goNow();
            return;
        }

        if (PointerButtons::isAnyDown())
        {
            buttonsSeenUp = false;
            return;
        }

        // Up at two checks in a row: a release that was on its way has had
        // a whole period to arrive, so this one was lost.
        if (! buttonsSeenUp)
        {
            buttonsSeenUp = true;
            return;
        }

        releaseHeldPresses();

        // A synthesised release may already have called goNow through mouseUp.
        if (waiting)
            goNow();
    }

    // Clearing the mouse buttons from the current modifiers makes each event sent to the peer a
    // release. One goes for each source still dragging on the window. The SafePointer and the
    // waiting check stop the loop if a release deletes the window or ends the wait.
    void DesktopExit::releaseHeldPresses()
    {
        const juce::Component::SafePointer<juce::Component> safeWindow (&window);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();

        // A copy: the mouse-up may change the desktop's list.
        const auto sources = juce::Desktop::getInstance().getMouseSources();

        for (const auto& source : sources)
        {
            if (safeWindow == nullptr || ! waiting)
                return;

            if (! source.isDragging())
                continue;

            auto* pressed = source.getComponentUnderMouse();

            if (pressed != &window && ! window.isParentOf (pressed))
                continue;

            if (auto* peer = window.getPeer())
                peer->handleMouseEvent (source.getType(), peer->globalToLocal (source.getScreenPosition()),
                                        juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis(), {},
                                        source.getIndex());
        }
    }

    bool DesktopExit::isPressHeldOnWindow() const
    {
        // A source keeps the component it pressed on until its release.
        for (const auto& source : juce::Desktop::getInstance().getMouseSources())
            if (source.isDragging())
                if (auto* pressed = source.getComponentUnderMouse(); pressed == &window || window.isParentOf (pressed))
                    return true;

        return false;
    }

    // Safe to call when not waiting; the destructor relies on it so neither the listener nor the
    // timer outlives the object.
    void DesktopExit::stopWaiting()
    {
        if (waiting)
        {
            juce::Desktop::getInstance().removeGlobalMouseListener (this);
            stopTimer();
        }

        waiting = false;
    }
} // namespace PresetMenuParts
