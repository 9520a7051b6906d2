/*
 * The window that lists one category's presets and reports a choice or a heart press to its owner
 * through its callbacks. setItems starts a new showing and updateItems swaps the rows in place;
 * paint draws every row shifted up by scrollOffset. Mouse, keyboard, timer and focus handlers all
 * share hoveredIndex and selectedIndex: mouse movement clears the selection, focus turns the hover
 * into a selection, and paint highlights the selection when there is one, else the hover. Every
 * callback is copied before it runs, because the handler may replace the rows or close the window.
 */
#include "PresetSubMenu.h"

#include "PresetMenuParts.h"

#include <algorithm>

using namespace PresetMenuParts;

namespace
{
    // Used for the current row's left bar and its check badge.
    const juce::Colour accent { 0xffff9944 };
    // Fill of a favourite's heart; a hovered heart is drawn fully opaque.
    const juce::Colour heartRed { 0xffff6b6b };
} // namespace

//==============================================================================
PresetSubMenu::PresetSubMenu()
{
    // The window itself and its children, the scroll bar, take clicks.
    setInterceptsMouseClicks (true, true);

    // Always on top before it ever reaches the desktop: on X11 a window's
    // layer is fixed when it is made.
    setAlwaysOnTop (true);
    // Keyboard focus makes Up, Down, Return, Left and Right reach keyPressed.
    setWantsKeyboardFocus (true);
    // A click does not move the focus here, so focusGained, which turns the hover into the
    // selection, does not run on an ordinary click.
    setMouseClickGrabsKeyboardFocus (false);

    font = juce::Font (juce::Font::getDefaultTypefaceForFont (juce::Font())).withExtraKerningFactor (0.08f);

    // The bar also takes a mouse listener, so that its presses keep the focus where it is, like
    // presses on the rows.
    addAndMakeVisible (scrollBar);
    setUpScrollBar (scrollBar, *this);
    scrollBar.addMouseListener (&scrollBarPresses, false);
}

PresetSubMenu::~PresetSubMenu()
{
    // Stops the hover poll and removes both registrations before the window's members are
    // destroyed.
    stopTimer();
    scrollBar.removeMouseListener (&scrollBarPresses);
    scrollBar.removeListener (this);
}

//==============================================================================
void PresetSubMenu::setItems (const std::vector<MenuItem>& newItems)
{
    items = newItems;
    // Worked example: 5 rows give 5 × 32 + 2 × 7 = 174 px. 12 rows give 398 px, which is capped at
    // 300, so the list can scroll by 98 px.
    contentHeight = (int) items.size() * rowHeight + 2 * padding;
    setSize (270, juce::jmin (maxHeight, contentHeight));

    scrollOffset = 0;
    updateScrollBar();

    hoveredIndex = -1;
    selectedIndex = -1;
    repaint();

    // A new showing polls the pointer again: 16 calls 20 ms apart, about 320 ms in all.
    hoverTicks = 0;
    startTimer (hoverPeriodMs);

    // afterItems is deferred so it runs once the window has been shown and placed. The SafePointer
    // skips it if the window is deleted before then.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PresetSubMenu> (this)]
    {
        if (safe != nullptr)
            safe->afterItems();
    });
}

void PresetSubMenu::updateItems (const std::vector<MenuItem>& newItems)
{
    const auto n = (int) newItems.size();

    // The selection follows its preset; when that preset has left the list,
    // it stays on the row that took its place.
    if (selectedIndex >= 0 && selectedIndex < (int) items.size())
    {
        const auto& selected = items[(size_t) selectedIndex];
        const auto same = std::find_if (newItems.begin(), newItems.end(), [&selected] (const MenuItem& item)
                                        { return item.file == selected.file && item.name == selected.name; });

        // Rows match on both file and name. Example: the selection was on row 4 and its preset is
        // gone from a 3-row list, so it moves to row 2. An empty list gives -1, so nothing is
        // selected.
        selectedIndex = same != newItems.end() ? (int) std::distance (newItems.begin(), same) : juce::jmin (selectedIndex, n - 1);
    }

    // The mouse has not moved: the rows under it keep their places.
    if (hoveredIndex >= n)
        hoveredIndex = -1;

    if (hoveredHeartIndex >= n)
        hoveredHeartIndex = -1;

    items = newItems;
    contentHeight = n * rowHeight + 2 * padding;
    setSize (270, juce::jmin (maxHeight, contentHeight));

    // A shorter list pulls the scroll back. When the rows now fit, the offset becomes 0.
    scrollOffset = juce::jlimit (0, juce::jmax (0, contentHeight - getHeight()), scrollOffset);
    updateScrollBar();
    repaint();
}

void PresetSubMenu::updateScrollBar()
{
    layOutScrollBar (scrollBar, getWidth(), 0, getHeight(), contentHeight, scrollOffset);
}

void PresetSubMenu::enterDesktop()
{
    desktopExit.enter();
}

void PresetSubMenu::leaveDesktop()
{
    desktopExit.leave();
}

bool PresetSubMenu::isOpen() const
{
    return isVisible() && ! desktopExit.isLeaving();
}

int PresetSubMenu::listWidth() const
{
    return listWidthBeside (scrollBar, getWidth());
}

int PresetSubMenu::rowAt (juce::Point<float> position) const
{
    // Turns a window y into a y within the rows by adding the scroll and removing the top padding
    // band.
    return rowIndex (position.y + (float) (scrollOffset - padding), rowHeight, (int) items.size());
}

bool PresetSubMenu::isInHeartBox (int row, juce::Point<float> position) const
{
    const auto l = (float) listWidth();
    // m is the row's vertical centre in window space, after scrolling.
    const auto m = (float) (padding + row * rowHeight + rowHeight / 2 - scrollOffset);

    // A 16 × 16 px box centred on x = l - 47, where paint draws the heart. Example: with l = 270
    // the box spans x from 215 to 231.
    return position.x >= l - 55.0f && position.x < l - 39.0f && position.y >= m - 8.0f && position.y < m + 8.0f;
}

void PresetSubMenu::scrollRowIntoView (int row)
{
    const auto offset = offsetShowing (scrollOffset, padding + row * rowHeight, rowHeight, getHeight());

    // An unchanged offset skips the scroll bar update and the repaint.
    if (offset == scrollOffset)
        return;

    scrollOffset = offset;
    updateScrollBar();
    repaint();
}

//==============================================================================
void PresetSubMenu::followPointer()
{
    const auto pointer = juce::Desktop::getMousePosition();

    // Outside the window only the hover is cleared; the keyboard selection stays.
    if (! getScreenBounds().contains (pointer))
    {
        if (hoveredIndex != -1)
        {
            hoveredIndex = -1;
            repaint();
        }

        return;
    }

    const auto row = rowAt (getLocalPoint (nullptr, pointer).toFloat());

    // In a padding band (row -1) the hover stays as it was. Moving onto a new row gives the
    // pointer the highlight, so the selection is cleared.
    if (row >= 0 && row != hoveredIndex)
    {
        hoveredIndex = row;
        selectedIndex = -1;
        repaint();
    }
}

void PresetSubMenu::afterItems()
{
    // The window may have closed before this deferred call ran.
    if (! isOpen())
        return;

    const auto pointer = juce::Desktop::getMousePosition();

    if (getScreenBounds().contains (pointer))
    {
        // Only the rows themselves count here, not the bands above and below.
        const auto v = getLocalPoint (nullptr, pointer).y + scrollOffset;
        // The row is worked out here because integer division truncates toward zero, so a y in the
        // top band would count as row 0 without the check below. Example: padding 7, rows 32 px, 3
        // rows, content 110 px. v = 3 is off the rows, v = 40 is row 1, and v = 105 falls in the
        // bottom band.
        const auto row = (v - padding) / rowHeight;
        const auto onRow = v - padding >= 0 && v < contentHeight - padding && row < (int) items.size();

        if (onRow && row != hoveredIndex)
        {
            hoveredIndex = row;
            repaint();
        }
        else if (! onRow && hoveredIndex != -1)
        {
            hoveredIndex = -1;
            repaint();
        }
    }

    // Only the first current row is scrolled to and selected.
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (items[i].isCurrent)
        {
            scrollRowIntoView ((int) i);
            selectedIndex = (int) i;
            repaint();
            break;
        }
    }
}

void PresetSubMenu::timerCallback()
{
    // While this window holds the focus, the keyboard owns the highlight. Following the pointer
    // would clear the selection.
    if (! hasKeyboardFocus (true))
        followPointer();

    // The check comes before the increment, so the timer runs for ticks 0 to 15, which is exactly
    // hoverCalls calls.
    if (hoverTicks >= hoverCalls - 1)
        stopTimer();

    ++hoverTicks;
}

void PresetSubMenu::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;

    // A wheel turn reaches here again through the bar's asynchronous notification. It then brings
    // back the offset already set, so nothing changes.
    scrollOffset = juce::roundToInt (newRangeStart);
    repaint();
}

//==============================================================================
void PresetSubMenu::mouseMove (const juce::MouseEvent& e)
{
    // A real mouse event takes over from the pointer polling.
    stopTimer();

    const auto row = rowAt (e.position);

    // In the top or bottom band the hover and the selection are left alone.
    if (row < 0)
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        return;
    }

    const auto onHeart = isInHeartBox (row, e.position);
    const auto heartRow = onHeart ? row : -1;
    setMouseCursor (onHeart ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    // A move within one row repaints only when the pointer crosses into or out of the heart box.
    if (row != hoveredIndex || heartRow != hoveredHeartIndex)
    {
        hoveredIndex = row;
        hoveredHeartIndex = heartRow;
        selectedIndex = -1;
        repaint();
    }
}

void PresetSubMenu::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;
    hoveredHeartIndex = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (selectedIndex < 0)
        repaint();
}

void PresetSubMenu::keepFocusWhereItIs()
{
    // JUCE's X11 layer makes every pressed window the focused one, which
    // would take the focus from the category menu and, through focusGained,
    // move the highlight. Put the window system's focus straight back: the
    // focus change the press asked for is then ignored when it arrives,
    // since this window is no longer focused by then.
    auto* owner = juce::Component::getCurrentlyFocusedComponent();

    // There is nothing to put back when no component has focus, or when the focus is already in
    // this window.
    if (owner == nullptr || owner == this || isParentOf (owner))
        return;

    // Only a focus owner in another native window gets its window's focus back.
    if (auto* ownerWindow = owner->getPeer(); ownerWindow != nullptr && ownerWindow != getPeer())
        ownerWindow->grabFocus();
}

void PresetSubMenu::mouseDown (const juce::MouseEvent& e)
{
    keepFocusWhereItIs();

    const auto row = rowAt (e.position);

    if (row < 0)
        return;

    if (isInHeartBox (row, e.position))
    {
        // The handler rescans and gives this window new rows, so it gets
        // copies of what it needs.
        const auto file = items[(size_t) row].file;

        if (onHeartClicked != nullptr && file.existsAsFile())
        {
            // The callback is copied as well, so the handler can reassign onHeartClicked while it
            // runs.
            const auto callback = onHeartClicked;
            callback (file);
            repaint();
        }

        return;
    }

    // A click anywhere else on a row chooses it, even on the current preset, which Right does not.
    choose (row);
}

void PresetSubMenu::choose (int row)
{
    if (onItemSelected == nullptr)
        return;

    // Choosing closes the browser; nothing of this window is used afterwards.
    const auto callback = onItemSelected;
    // The row is copied so that its file stays valid while the callback closes the browser.
    const auto item = items[(size_t) row];
    callback (item.presetIndex, item.file);
}

void PresetSubMenu::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto offset = wheelScroll.offsetAfter (scrollOffset, contentHeight - getHeight(), rowHeight, wheel);

    if (offset == scrollOffset)
        return;

    scrollOffset = offset;
    // The bar is told asynchronously; see scrollBarMoved.
    scrollBar.setCurrentRangeStart ((double) scrollOffset, juce::sendNotificationAsync);
    repaint();
}

//==============================================================================
bool PresetSubMenu::keyPressed (const juce::KeyPress& key)
{
    // The window ignores keys while it is leaving the desktop and passes them on.
    if (! isPlainKey (key) || desktopExit.isLeaving())
        return false;

    const auto code = key.getKeyCode();
    const auto n = (int) items.size();

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        // Up and Down are consumed even when the selection cannot move any further.
        if (stepSelection (selectedIndex, hoveredIndex, code == juce::KeyPress::downKey, n))
        {
            scrollRowIntoView (selectedIndex);
            repaint();
        }

        return true;
    }

    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::rightKey)
    {
        // The keyboard selection takes precedence over the row under the mouse.
        const auto row = selectedIndex >= 0 ? selectedIndex : hoveredIndex;

        if (row < 0 || row >= n)
            return true;

        const auto item = items[(size_t) row];

        // Right opens; on the current preset there is nothing to open.
        if (code == juce::KeyPress::rightKey && item.isCurrent)
            return true;

        // The choice runs after key handling has returned, on a copied row. If the window is gone
        // by then, nothing is chosen.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PresetSubMenu> (this), item]
        {
            if (safe != nullptr && safe->onItemSelected != nullptr)
            {
                const auto callback = safe->onItemSelected;
                callback (item.presetIndex, item.file);
            }
        });

        return true;
    }

    if (code == juce::KeyPress::leftKey)
    {
        if (onBack != nullptr)
            onBack();

        return true;
    }

    if (code == juce::KeyPress::escapeKey)
    {
        if (onCloseAll != nullptr)
            onCloseAll();

        return true;
    }

    // Unhandled keys go on to the parent or the focus chain.
    return false;
}

void PresetSubMenu::focusGained (FocusChangeType)
{
    // The keyboard carries on from the row under the mouse. Without a hover it starts on the first
    // current row, else on row 0. An empty list selects nothing.
    if (hoveredIndex >= 0)
    {
        selectedIndex = hoveredIndex;
        hoveredIndex = -1;
    }
    else if (selectedIndex < 0 && ! items.empty())
    {
        selectedIndex = 0;

        for (size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].isCurrent)
            {
                selectedIndex = (int) i;
                break;
            }
        }
    }

    repaint();
}

void PresetSubMenu::focusLost (FocusChangeType)
{
    // Repaints so the change of focus shows in the drawn rows.
    repaint();
}

void PresetSubMenu::resized()
{
    updateScrollBar();
}

//==============================================================================
void PresetSubMenu::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto l = listWidth();
    const auto dw = (float) l;
    const auto fh = (float) h;

    paintShadow (g, 16, 0.5f, (float) w, fh, 6.0f);

    g.setColour (juce::Colour (0xff4d4d4d));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, fh, 6.0f);

    paintDust (g, 24, 200, dw, fh, 0.8f, 0.025f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x331a1a1a), dw / 2.0f, 0.0f,
                                             juce::Colour (0x660f0f0f), dw / 2.0f, fh, false));
    g.fillRoundedRectangle (0.0f, 0.0f, dw, fh, 6.0f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0d));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, dw - 1.0f), juce::jmax (0.0f, fh - 1.0f), 6.0f, 1.0f);

    {
        juce::Graphics::ScopedSaveState clip (g);
        // Rows are clipped to the list width so they never draw under the scroll bar.
        g.reduceClipRegion (0, 0, l, h);

        const auto highlighted = selectedIndex >= 0 ? selectedIndex : hoveredIndex;
        const auto n = (int) items.size();

        for (int i = 0; i < n; ++i)
        {
            // Example: with no scroll, row 2 starts at 7 + 2 × 32 = 71.
            const auto y = padding - scrollOffset + i * rowHeight;

            // Rows wholly above or below the window are skipped.
            if (y + rowHeight < 0 || y > h)
                continue;

            const auto& item = items[(size_t) i];
            const auto isHighlighted = i == highlighted;
            const auto m = y + rowHeight / 2;
            const auto fm = (float) m;
            juce::Rectangle<int> row (0, y, l, rowHeight);

            if (isHighlighted)
            {
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2d2d2d), 0.0f, (float) y,
                                                         juce::Colour (0xff262626), (float) l, (float) y, false));
                g.fillRect (row);
                g.setColour (juce::Colour (0x99ff9944));
                g.fillRect (0, y, juce::jmin (2, l), rowHeight);
                // The 2 px strip is taken off the row, so the text and the badge measure from its
                // right edge.
                row.removeFromLeft (juce::jmin (2, l));
            }
            else if (item.isCurrent)
            {
                g.setColour (juce::Colour (0xff1f1f1f));
                g.fillRect (row);
            }

            // Drawn after the highlight, so the current row's 3 px bar covers the highlight's 2 px
            // strip.
            if (item.isCurrent)
            {
                g.setColour (accent);
                g.fillRect (0, y, 3, rowHeight);
            }

            // Preset icon: a rounded square with a dot.
            {
                const auto t = fm - 6.0f;
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (isHighlighted || item.isCurrent ? 0xb2 : 0x66)));
                juce::Path box;
                box.addRoundedRectangle (12.0f, t, 12.0f, 12.0f, 2.0f);
                g.strokePath (box, thinStroke (1.2f));
                g.fillEllipse (16.5f, t + 4.5f, 3.0f, 3.0f);
            }

            g.setFont (font.withHeight (14.0f).withStyle (juce::Font::plain));
            g.setColour (item.isCurrent ? juce::Colours::white
                                        : juce::Colours::white.withAlpha ((juce::uint8) (isHighlighted ? 0xe6 : 0xa6)));
            // Example: for a plain row with l = 270 the text starts at 35 and is min(200, 160) =
            // 160 px wide. The text is clipped rather than wrapped.
            g.drawText (item.name, row.getX() + 35, y, juce::jmin (juce::jmax (0, row.getWidth() - 70), l - 110), rowHeight,
                        juce::Justification::centredLeft, true);

            {
                // The same centre x = l - 47 that isInHeartBox tests against.
                const auto heartPath = heart ((float) (l - 47), fm, 6.4f, 0.8f);
                const auto heartHovered = i == hoveredHeartIndex;

                if (item.isFavorite)
                {
                    g.setColour (heartHovered ? heartRed : heartRed.withAlpha ((juce::uint8) 0xd9));
                    g.fillPath (heartPath);
                }
                else
                {
                    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (heartHovered ? 0xb2 : 0x66)));
                    g.strokePath (heartPath, thinStroke (1.5f));
                }
            }

            if (item.isCurrent)
            {
                const auto badge = juce::jmin (35, row.getWidth());
                // Example: for a row ending at x = 270, bx = 270 - 35 - 8 + 17 = 244, so the 16 px
                // badge spans x from 244 to 260.
                const auto bx = (float) (row.getRight() - badge - 8 + badge / 2);
                const auto by = (float) (y - 8 + rowHeight / 2);

                g.setColour (accent);
                g.fillEllipse (bx, by, 16.0f, 16.0f);

                juce::Path tick;
                tick.startNewSubPath (bx + 4.0f, by + 8.0f);
                tick.lineTo (bx + 7.0f, by + 10.0f);
                tick.lineTo (bx + 12.0f, by + 5.0f);
                g.setColour (juce::Colour (0xff121212));
                g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            }

            // Separators go between rows only, and only when the list is wider than the 15 px
            // inset at each side.
            if (i < n - 1 && l > 30)
            {
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x08));
                g.fillRect (15, (int) ((float) (y + rowHeight) - 0.5f), l - 30, 1);
            }
        }
    }

    // The top edge line runs across the scroll bar as well.
    if (w > 0)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0d));
        g.fillRect (0, 1, w, 1);
    }
}
