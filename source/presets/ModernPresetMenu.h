#pragma once

#include "PresetCategory.h"
#include "PresetMenuParts.h"
#include "PresetSubMenu.h"

#include <functional>
#include <memory>
#include <vector>

class FavoritesManager;

//==============================================================================
/** The browser's drop-down list of preset categories: a header, then one row
    per category with its icon, name, number of presets and a chevron. A click
    or Right opens the category's presets in the submenu beside the row.
*/
class ModernPresetMenu : public juce::Component,
                         private juce::ScrollBar::Listener
{
public:
    using CategoryItem = PresetCategoryItem;

    /** Makes the submenu too, and wires its back and close-all actions. */
    ModernPresetMenu();
    ~ModernPresetMenu() override;

    /** Takes a copy of the list and sizes the window to it, with nothing
        hovered, selected or open and the list scrolled to the top. */
    void setCategories (const std::vector<CategoryItem>& newCategories, int newCurrentPresetIndex);

    /** The list after a favourites change: the window follows its length,
        and the open category stays open at its new place (closed when it
        no longer exists) with its rows rebuilt. */
    void updateCategories (const std::vector<CategoryItem>& newCategories, int newCurrentPresetIndex);

    /** Selects the first category holding the current preset and, once the
        menu is on screen, opens it. */
    void autoExpandCurrentCategory();

    /** What a choice in the submenu does: the callback, then the whole
        browser closes. */
    void setOnPresetSelected (std::function<void (int presetIndex, const juce::File& file)> callback);

    void showSubMenu (int categoryIndex);
    void positionSubMenu (int categoryIndex);
    void hideSubMenu();
    void updateScrollBar();

    /** Shows the window on the desktop, also one still on its way out. */
    void enterDesktop();

    /** Hides the window and takes it off the desktop, once no press on it
        is held. */
    void leaveDesktop();

    /** Shown and not on its way out. */
    bool isOpen() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;

    /** The category row at a local position, or -1 (the header included). */
    int rowAt (juce::Point<float> position) const;

    /** Width of the rows: the window less the scroll bar while it shows. */
    int listWidth() const;

    /** 270 x min (maxHeight, header + 2 x padding + n rows). */
    juce::Rectangle<int> sizeFor (int numCategories) const;

    //==============================================================================
    std::function<void()> onClose;
    std::unique_ptr<PresetSubMenu> subMenu;
    std::vector<CategoryItem> categories;
    int currentPresetIndex = -1;
    int hoveredIndex = -1;
    int selectedIndex = -1;
    int expandedCategory = -1;
    juce::Font font;
    FavoritesManager* favoritesManager = nullptr;
    int headerHeight = 36;
    int rowHeight = 38;
    int padding = 7;
    int maxHeight = 350;
    bool ignoreNextMouseMove = false;
    juce::ScrollBar scrollBar { true };
    int scrollOffset = 0;

    static constexpr int menuWidth = 270;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

    void scrollRowIntoView (int row);
    bool canOpen (int row) const;

    /** The submenu's rows for a category. */
    std::vector<PresetSubMenu::MenuItem> rowsFor (int categoryIndex) const;

    /** The submenu takes the keyboard focus when it shows. */
    void focusSubMenu();

    PresetMenuParts::WheelScroll wheelScroll;
    PresetMenuParts::DesktopExit desktopExit { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPresetMenu)
};
