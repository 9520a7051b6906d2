#pragma once

#include "DimmedOverlay2.h"
#include "ModernPresetMenu.h"

#include <functional>
#include <memory>
#include <vector>

//==============================================================================
/** The closed preset browser: a dark field with the current preset's name
    and a down arrow. A press opens the category menu below it, with the
    plug-in window dimmed behind, and a press anywhere outside the menus
    closes it again.
*/
class ModernPresetSelector : public juce::Component,
                             private juce::Timer
{
public:
    ModernPresetSelector();

    /** Closes the menu first: no window of the browser outlives it. */
    ~ModernPresetSelector() override;

    /** Opens the menu, for any button. */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Dims the editor, fills the menu from the last scan, shows it 5 pixels
        below the field with the current category open, and starts watching
        for a press outside. */
    void showMenu();

    /** Removes the dimming and hides the menus; they keep their state for the
        next opening. */
    void hideMenu();

    /** True while the menu is open. */
    bool isMenuShowing() const;

    /** The outside-press check, every 50 ms while the menu is open. */
    void timerCallback() override;

    //==============================================================================
    /** The chosen preset: its number and the file its row stands for. */
    std::function<void (int presetIndex, const juce::File& file)> onPresetSelected;
    std::function<void()> onMenuShown;
    std::unique_ptr<ModernPresetMenu> menu;
    juce::String presetName { "Init" };
    juce::Path arrowPath;
    juce::Font font;
    std::unique_ptr<DimmedOverlay2> overlay;
    std::vector<ModernPresetMenu::CategoryItem> categories;
    int currentPresetIndex = -1;

    /** The component the dimming covers (the editor); not owned. */
    juce::Component::SafePointer<juce::Component> parentEditor;

    bool buttonWasDown = false;

    static constexpr int outsideCheckPeriodMs = 50;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPresetSelector)
};
