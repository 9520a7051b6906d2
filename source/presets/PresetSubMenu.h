#pragma once

#include "PresetMenuParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

//==============================================================================
/** The window beside the category menu that lists one category's presets:
    an icon, the name, a favourite heart and, on the current preset, a check
    badge. A click, Return, or Right on another preset than the current one
    chooses it, a click on the heart toggles
    the favourite, Left goes back to the categories and Escape closes the
    whole browser.
*/
class PresetSubMenu : public juce::Component,
                      private juce::Timer,
                      private juce::ScrollBar::Listener
{
public:
    /** One row. */
    struct MenuItem
    {
        juce::String name;
        int presetIndex = -1;  ///< the preset's number in the scan
        bool isCurrent = false;
        juce::File file;       ///< empty when the category has none for the row
        bool isFavorite = false;
    };

    PresetSubMenu();
    ~PresetSubMenu() override;

    /** Replaces the rows and starts a new showing: sized to the rows, scrolled
        to the top, nothing hovered or selected. A moment later the row under
        a resting mouse is hovered and the current preset selected. */
    void setItems (const std::vector<MenuItem>& newItems);

    /** Replaces the rows of the category on show (after a favourite
        changed) and keeps the showing as it was: the keyboard selection on
        its preset, the hover and the scroll, each within the new list. */
    void updateItems (const std::vector<MenuItem>& newItems);

    void updateScrollBar();

    /** Shows the window on the desktop, also one still on its way out. */
    void enterDesktop();

    /** Hides the window and takes it off the desktop, once no press on it
        is held. */
    void leaveDesktop();

    /** Shown and not on its way out. */
    bool isOpen() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;

    /** The row at a local position, or -1. */
    int rowAt (juce::Point<float> position) const;

    /** True when the position lies in the row's heart box. */
    bool isInHeartBox (int row, juce::Point<float> position) const;

    /** Width of the rows: the window less the scroll bar while it shows. */
    int listWidth() const;

    //==============================================================================
    /** A preset was chosen: its number and the file its row stands for. */
    std::function<void (int presetIndex, const juce::File& file)> onItemSelected;
    std::function<void()> onBack;
    std::function<void()> onCloseAll;
    std::function<void (const juce::File&)> onHeartClicked;

    std::vector<MenuItem> items;
    int hoveredIndex = -1;
    int selectedIndex = -1;
    int hoverTicks = 0;
    int hoveredHeartIndex = -1;
    juce::Font font;
    int rowHeight = 32;
    int padding = 7;
    int maxHeight = 300;
    juce::ScrollBar scrollBar { true };
    int scrollOffset = 0;
    int contentHeight = 0;

    /** The hover timer's period and the number of calls per showing. */
    static constexpr int hoverPeriodMs = 20;
    static constexpr int hoverCalls = 16;

private:
    void timerCallback() override;
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

    void scrollRowIntoView (int row);

    /** Takes the hover from the mouse pointer, without a mouse event: a
        window that appears under a resting mouse gets none. */
    void followPointer();

    /** Hovers the row under a resting mouse and selects the current preset. */
    void afterItems();

    void choose (int row);

    /** A press here leaves the keyboard focus where it is (see mouseDown). */
    void keepFocusWhereItIs();

    /** Sees the presses on the scroll bar, which go to the bar itself. */
    struct ScrollBarPresses : public juce::MouseListener
    {
        explicit ScrollBarPresses (PresetSubMenu& m) : menu (m) {}
        void mouseDown (const juce::MouseEvent&) override { menu.keepFocusWhereItIs(); }
        PresetSubMenu& menu;
    };

    ScrollBarPresses scrollBarPresses { *this };

    PresetMenuParts::WheelScroll wheelScroll;
    PresetMenuParts::DesktopExit desktopExit { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSubMenu)
};
