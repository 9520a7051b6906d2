/*
 * Shows the preset categories as a scrolling list in its own desktop window and drives the
 * PresetSubMenu that lists one category's presets beside the chosen row. setCategories fills and
 * resets the list. updateCategories refreshes it and keeps the open category open while it still
 * exists. autoExpandCurrentCategory selects the current preset's category now and opens it one
 * message later. Mouse, wheel and arrow keys share hoveredIndex, selectedIndex and
 * expandedCategory; a keyboard selection, when set, wins over hover for painting and for Right.
 * Closing goes through the owner's onClose. The submenu's callbacks reach this menu through
 * SafePointers, since any action may delete it.
 */
#include "ModernPresetMenu.h"

#include "PresetBox.h"
#include "PresetMenuParts.h"

#include <algorithm>

using namespace PresetMenuParts;

namespace
{
    // Compared with category names, both to find the favourites again after a rescan and to draw a
    // heart instead of a folder.
    const juce::String favoritesName { "Favorites" };

    /** Where a category is in a new list: the one with the same name and
        presets, else, for the favourites (whose presets are what changed),
        the new favourites; -1 when it is gone. */
    int followedIndex (const ModernPresetMenu::CategoryItem& open, const std::vector<ModernPresetMenu::CategoryItem>& list)
    {
        // First choice is a category equal both in name and in its list of files, so a category
        // whose contents changed is not taken for itself.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == open.name && list[i].presetFiles == open.presetFiles)
                return (int) i;

        // The scan puts the favourites first.
        if (open.name == favoritesName && ! list.empty() && list.front().name == favoritesName)
            return 0;

        // -1 makes updateCategories close the submenu.
        return -1;
    }
} // namespace

//==============================================================================
ModernPresetMenu::ModernPresetMenu()
{
    setInterceptsMouseClicks (true, true);

    // Always on top before it ever reaches the desktop: on X11 a window's
    // layer is fixed when it is made.
    setAlwaysOnTop (true);
    // Key focus lets arrows, Right and Escape reach keyPressed, and a click on the menu also takes
    // it.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);

    font = juce::Font (juce::Font::getDefaultTypefaceForFont (juce::Font()));

    subMenu = std::make_unique<PresetSubMenu>();

    addAndMakeVisible (scrollBar);
    setUpScrollBar (scrollBar, *this);

    // The submenu's lambdas reach this menu through a SafePointer and check it before use, because
    // an action may delete the menu.
    const juce::Component::SafePointer<ModernPresetMenu> safe (this);

    subMenu->onBack = [safe]
    {
        if (safe == nullptr)
            return;

        // Read before hideSubMenu, which resets expandedCategory to -1, so the category just left
        // can be selected again and the keyboard carries on from it.
        const auto open = safe->expandedCategory;
        safe->hideSubMenu();
        safe->grabKeyboardFocus();

        // grabKeyboardFocus runs focus callbacks, so the pointer is checked again.
        if (safe != nullptr && open >= 0)
        {
            safe->selectedIndex = open;
            safe->hoveredIndex = -1;
            // Skips the next mouseMove: with hoveredIndex at -1, any move over a row would count
            // as a new row and clear the selection just restored.
            safe->ignoreNextMouseMove = true;
            safe->repaint();
        }
    };

    subMenu->onCloseAll = [safe]
    {
        if (safe != nullptr && safe->onClose != nullptr)
            safe->onClose();
    };
}

ModernPresetMenu::~ModernPresetMenu()
{
    // The submenu window leaves the desktop here, before the unique_ptr member destroys it.
    hideSubMenu();
    scrollBar.removeListener (this);
}

//==============================================================================
juce::Rectangle<int> ModernPresetMenu::sizeFor (int numCategories) const
{
    // Example: 5 categories give 36 + 2 x 7 + 5 x 38 = 240 pixels; 9 give 392, capped at 350, and
    // the rest scrolls.
    return { menuWidth, juce::jmin (maxHeight, headerHeight + 2 * padding + numCategories * rowHeight) };
}

void ModernPresetMenu::setCategories (const std::vector<CategoryItem>& newCategories, int newCurrentPresetIndex)
{
    categories = newCategories;
    currentPresetIndex = newCurrentPresetIndex;
    setSize (menuWidth, sizeFor ((int) categories.size()).getHeight());

    hoveredIndex = -1;
    selectedIndex = -1;
    expandedCategory = -1;
    scrollOffset = 0;
    updateScrollBar();
    repaint();
}

void ModernPresetMenu::updateCategories (const std::vector<CategoryItem>& newCategories, int newCurrentPresetIndex)
{
    // Looked up in the old list before it is replaced: followed is where the open category sits in
    // the new one, or -1.
    const auto wasOpen = expandedCategory;
    const auto followed = wasOpen >= 0 && wasOpen < (int) categories.size()
                              ? followedIndex (categories[(size_t) wasOpen], newCategories)
                              : -1;

    categories = newCategories;
    currentPresetIndex = newCurrentPresetIndex;
    const auto n = (int) categories.size();

    setSize (menuWidth, sizeFor (n).getHeight());
    // The old offset is clamped into the new range of 0 to all rows less the visible list height;
    // e.g. 9 rows in a 350-pixel window allow 342 - 314 = 28.
    scrollOffset = juce::jlimit (0, juce::jmax (0, n * rowHeight - (getHeight() - headerHeight)), scrollOffset);
    updateScrollBar();

    hoveredIndex = -1;

    // The selection moves as far as the open category moved, then is clamped into the list (-1
    // when it is empty). Example: open and selected at row 3, now at row 2, so the selection goes
    // to 2.
    if (selectedIndex >= 0)
        selectedIndex = juce::jlimit (-1, n - 1, followed >= 0 ? selectedIndex + followed - wasOpen : selectedIndex);

    // A category that is gone closes the submenu; hideSubMenu also resets expandedCategory.
    if (followed < 0)
    {
        hideSubMenu();
    }
    else
    {
        // Rebuilt in place and moved beside its row, without closing; its
        // hover, keyboard selection and scroll stay as the user left them.
        expandedCategory = followed;
        subMenu->updateItems (rowsFor (followed));

        // Moved only while this window is on screen and not leaving; otherwise the submenu stays
        // where it was.
        if (isShowing() && ! desktopExit.isLeaving())
            positionSubMenu (followed);
    }

    repaint();
}

void ModernPresetMenu::autoExpandCurrentCategory()
{
    // Takes the first category whose presetIndices hold the current preset. With none, nothing is
    // selected or opened.
    const auto found = std::find_if (categories.begin(), categories.end(), [this] (const CategoryItem& c)
                                     { return std::find (c.presetIndices.begin(), c.presetIndices.end(), currentPresetIndex)
                                              != c.presetIndices.end(); });

    if (found == categories.end())
        return;

    const auto row = (int) std::distance (categories.begin(), found);
    selectedIndex = row;
    hoveredIndex = -1;
    // Selected at once, so the first paint already highlights the row, and scrolled into view.
    scrollRowIntoView (row);

    // Opening waits for the message loop. The selector calls this before putting the menu on the
    // desktop, and the lambda gives up if the menu was closed or deleted in between.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModernPresetMenu> (this), row]
    {
        if (safe == nullptr || ! safe->isOpen())
            return;

        safe->showSubMenu (row);

        // showSubMenu puts the submenu on the desktop, so the pointer is checked again before the
        // focus moves into it.
        if (safe != nullptr)
            safe->focusSubMenu();
    });

    repaint();
}

void ModernPresetMenu::setOnPresetSelected (std::function<void (int, const juce::File&)> callback)
{
    // The callback runs first with the chosen number and file. It may delete this menu, so the
    // SafePointer is checked before the submenu is hidden and onClose closes the browser.
    subMenu->onItemSelected = [safe = juce::Component::SafePointer<ModernPresetMenu> (this), callback] (int presetIndex, const juce::File& file)
    {
        if (callback != nullptr)
            callback (presetIndex, file);

        if (safe == nullptr)
            return;

        safe->hideSubMenu();

        if (safe->onClose != nullptr)
            safe->onClose();
    };
}

//==============================================================================
bool ModernPresetMenu::canOpen (int row) const
{
    // Only an existing row with presets opens; -1 (no hover or selection) and empty categories do
    // not.
    return row >= 0 && row < (int) categories.size() && ! categories[(size_t) row].presetNames.isEmpty();
}

void ModernPresetMenu::showSubMenu (int categoryIndex)
{
    if (categoryIndex < 0 || categoryIndex >= (int) categories.size())
        return;

    // A different category first takes the submenu off the desktop; the same category keeps its
    // window and only gets its rows again.
    if (categoryIndex != expandedCategory)
        hideSubMenu();

    expandedCategory = categoryIndex;
    subMenu->setItems (rowsFor (categoryIndex));

    // Placed now if this window is on screen. Otherwise placing waits one message and is dropped
    // if the menu closed or another category opened in between.
    if (isShowing() && ! desktopExit.isLeaving())
    {
        positionSubMenu (categoryIndex);
        return;
    }

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModernPresetMenu> (this), categoryIndex]
    {
        if (safe != nullptr && safe->isOpen() && safe->expandedCategory == categoryIndex)
            safe->positionSubMenu (categoryIndex);
    });
}

std::vector<PresetSubMenu::MenuItem> ModernPresetMenu::rowsFor (int categoryIndex) const
{
    // categoryIndex must be in range; both callers check it first.
    const auto& category = categories[(size_t) categoryIndex];
    std::vector<PresetSubMenu::MenuItem> rows;

    for (int j = 0; j < category.presetNames.size(); ++j)
    {
        PresetSubMenu::MenuItem item;
        item.name = category.presetNames[j];
        // presetIndices and presetFiles may be shorter than presetNames. A name with no number
        // gets -1; a name with no file keeps an empty file, and its favourite mark is not looked
        // up.
        item.presetIndex = (size_t) j < category.presetIndices.size() ? category.presetIndices[(size_t) j] : -1;
        item.isCurrent = item.presetIndex == currentPresetIndex;

        if ((size_t) j < category.presetFiles.size())
        {
            item.file = category.presetFiles[(size_t) j];
            // Without a FavoritesManager no row is marked as a favourite.
            item.isFavorite = favoritesManager != nullptr && favoritesManager->isFavorite (item.file);
        }

        rows.push_back (item);
    }

    return rows;
}

void ModernPresetMenu::positionSubMenu (int categoryIndex)
{
    if (categoryIndex < 0 || subMenu == nullptr || categoryIndex >= (int) categories.size())
        return;

    // The row's rectangle on screen. Its local top is header + index x rowHeight - scrollOffset;
    // e.g. index 2 scrolled by 20 gives 36 + 76 - 20 = 92.
    const auto rowArea = localAreaToGlobal (juce::Rectangle<int> (0, headerHeight + categoryIndex * rowHeight - scrollOffset,
                                                                  getWidth(), rowHeight));

    // Placed before it goes on the desktop, so its window opens where it belongs.
    subMenu->setBounds (rowArea.getRight() + 5, rowArea.getY() - padding, subMenu->getWidth(), subMenu->getHeight());

    subMenu->enterDesktop();
    subMenu->toFront (false);
    subMenu->setAlwaysOnTop (true);
    repaint();
}

void ModernPresetMenu::hideSubMenu()
{
    // leaveDesktop runs only when the submenu shows or is still on the desktop. expandedCategory
    // is cleared in either case.
    if (subMenu != nullptr && (subMenu->isVisible() || subMenu->isOnDesktop()))
        subMenu->leaveDesktop();

    expandedCategory = -1;
    repaint();
}

void ModernPresetMenu::enterDesktop()
{
    desktopExit.enter();
}

void ModernPresetMenu::leaveDesktop()
{
    desktopExit.leave();
}

bool ModernPresetMenu::isOpen() const
{
    return isVisible() && ! desktopExit.isLeaving();
}

void ModernPresetMenu::focusSubMenu()
{
    if (subMenu != nullptr && subMenu->isOpen())
        subMenu->grabKeyboardFocus();
}

//==============================================================================
int ModernPresetMenu::listWidth() const
{
    return listWidthBeside (scrollBar, getWidth());
}

int ModernPresetMenu::rowAt (juce::Point<float> position) const
{
    // A press or hover on the header never hits a row.
    if (position.y < (float) headerHeight)
        return -1;

    // Local y becomes a position in the scrolled list: y 100 with scrollOffset 20 gives 100 - 36 +
    // 20 = 84, which rowIndex maps to a row among the categories.
    return rowIndex (position.y - (float) (headerHeight - scrollOffset), rowHeight, (int) categories.size());
}

void ModernPresetMenu::updateScrollBar()
{
    // The bar spans the list below the header. Its content is all the rows, e.g. 9 x 38 = 342
    // pixels.
    layOutScrollBar (scrollBar, getWidth(), headerHeight, getHeight() - headerHeight, (int) categories.size() * rowHeight, scrollOffset);
}

void ModernPresetMenu::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;

    // The scroll offset follows the bar in whole pixels.
    scrollOffset = juce::roundToInt (newRangeStart);
    repaint();
}

void ModernPresetMenu::scrollRowIntoView (int row)
{
    // offsetShowing gives the offset that brings the row's 38 pixels into the visible list. If the
    // offset is unchanged, there is no scroll and no repaint.
    const auto offset = offsetShowing (scrollOffset, row * rowHeight, rowHeight, getHeight() - headerHeight);

    if (offset == scrollOffset)
        return;

    scrollOffset = offset;
    // Keeps the bar in step with the offset set here.
    scrollBar.setCurrentRangeStart ((double) scrollOffset);
    repaint();
}

//==============================================================================
void ModernPresetMenu::mouseMove (const juce::MouseEvent& e)
{
    // Uses up the single move flagged by the submenu's back action, so its restored selection
    // stays.
    if (ignoreNextMouseMove)
    {
        ignoreNextMouseMove = false;
        return;
    }

    const auto row = rowAt (e.position);

    // Moving onto another row hands the highlight from the keyboard to the mouse by clearing
    // selectedIndex.
    if (row != hoveredIndex)
    {
        hoveredIndex = row;
        selectedIndex = -1;
        repaint();
    }
}

void ModernPresetMenu::mouseEnter (const juce::MouseEvent& e)
{
    const auto row = rowAt (e.position);

    // Entering over the header changes nothing; entering over a row acts as a move onto it.
    if (row >= 0)
    {
        hoveredIndex = row;
        selectedIndex = -1;
        repaint();
    }
}

void ModernPresetMenu::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;

    // With a selection the hover is not painted, because the selection wins, so no repaint is
    // needed.
    if (selectedIndex < 0)
        repaint();
}

void ModernPresetMenu::mouseDown (const juce::MouseEvent& e)
{
    const auto row = rowAt (e.position);

    // A press on a row never closes the browser. A row without presets does nothing, and one with
    // presets opens or stays open.
    if (row >= 0)
    {
        if (canOpen (row))
            showSubMenu (row);

        return;
    }

    // A press that hits no row, the header included, closes the submenu and then the whole
    // browser.
    hideSubMenu();

    if (onClose != nullptr)
        onClose();
}

void ModernPresetMenu::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The largest offset is all rows less the visible list height; wheelScroll works out the new
    // offset from it, rowHeight and the wheel.
    const auto offset = wheelScroll.offsetAfter (scrollOffset, (int) categories.size() * rowHeight - (getHeight() - headerHeight),
                                                 rowHeight, wheel);

    if (offset == scrollOffset)
        return;

    scrollOffset = offset;
    // Notified asynchronously, so scrollBarMoved later sets the same rounded offset again.
    scrollBar.setCurrentRangeStart ((double) scrollOffset, juce::sendNotificationAsync);
    repaint();
}

//==============================================================================
bool ModernPresetMenu::keyPressed (const juce::KeyPress& key)
{
    // Modified keys, and any key while the window is leaving, go unhandled so other components can
    // take them.
    if (! isPlainKey (key) || desktopExit.isLeaving())
        return false;

    const auto code = key.getKeyCode();
    const auto n = (int) categories.size();

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        // Up and Down are consumed even when stepSelection changes nothing; the view scrolls only
        // after a change.
        if (stepSelection (selectedIndex, hoveredIndex, code == juce::KeyPress::downKey, n))
        {
            scrollRowIntoView (selectedIndex);
            repaint();
        }

        return true;
    }

    if (code == juce::KeyPress::rightKey)
    {
        // Right acts on the selection, else on the hovered row. An open category is left as it is;
        // otherwise the category opens and the submenu takes the focus.
        const auto row = selectedIndex >= 0 ? selectedIndex : hoveredIndex;

        if (canOpen (row) && row != expandedCategory)
        {
            showSubMenu (row);
            focusSubMenu();
        }

        return true;
    }

    // Left is swallowed here, because this is the top level.
    if (code == juce::KeyPress::leftKey)
        return true;

    if (code == juce::KeyPress::escapeKey)
    {
        // Escape closes the submenu, then the browser.
        hideSubMenu();

        if (onClose != nullptr)
            onClose();

        return true;
    }

    return false;
}

void ModernPresetMenu::focusGained (FocusChangeType)
{
    // With nothing selected, gaining focus selects the first row so the arrows have a place to
    // start. A selection made by autoExpandCurrentCategory is kept.
    if (selectedIndex < 0 && ! categories.empty())
    {
        selectedIndex = 0;
        hoveredIndex = -1;
    }

    repaint();
}

void ModernPresetMenu::focusLost (FocusChangeType)
{
    repaint();
}

void ModernPresetMenu::resized()
{
    updateScrollBar();
}

//==============================================================================
void ModernPresetMenu::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto l = listWidth();
    const auto fw = (float) w;
    const auto fh = (float) h;

    paintShadow (g, 21, 1.0f, fw, fh, 8.0f);

    g.setColour (juce::Colour (0xff1f1f1f));
    g.fillRoundedRectangle (0.0f, 0.0f, fw, fh, 8.0f);

    // The dust covers only the list width, not the scroll bar.
    paintDust (g, 42, 300, (float) l, fh, 1.0f, 0.09f);

    // Header: the grid icon and the title.
    const auto hh = juce::jmin (h, headerHeight);
    // The header fill and its 1-pixel bottom line both stay within hh = min(h, headerHeight).
    g.setColour (juce::Colour (0xff151515));
    g.fillRect (0, 0, w, hh);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    g.fillRect (0, hh - 1, w, 1);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
    // The 3 x 3 grid icon: t = 36 / 2 - 6 = 12, so the dots sit at y 12, 16.5 and 21 and span 12
    // to 24, centred on the header's middle at 18.
    const auto t = (float) (headerHeight / 2 - 6);

    for (auto y : { t, t + 4.5f, t + 9.0f })
        for (auto x : { 15.0f, 19.5f, 24.0f })
            g.fillRoundedRectangle (x, y, 3.0f, 3.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (font.withHeight (16.0f).withStyle (juce::Font::bold));
    // The title sits right of the icon and above the header's bottom line.
    g.drawText ("CATEGORIES", 35, 0, juce::jmax (0, w - 35), hh - 1, juce::Justification::centredLeft, true);

    {
        juce::Graphics::ScopedSaveState clip (g);
        // Rows are clipped to the list below the header, so a row scrolled partly under the header
        // is cut instead of painted over it.
        g.reduceClipRegion (0, headerHeight, l, juce::jmax (0, h - headerHeight));

        // The selection, when set, wins over hover.
        const auto highlighted = selectedIndex >= 0 ? selectedIndex : hoveredIndex;
        const auto n = (int) categories.size();
        const auto textFont = font.withHeight (15.0f).withStyle (juce::Font::plain).withExtraKerningFactor (0.05f);

        for (int i = 0; i < n; ++i)
        {
            const auto y = headerHeight - scrollOffset + i * rowHeight;

            // Rows wholly out of view are skipped. With scrollOffset 50, row 0 spans -14 to 24 and
            // is skipped; row 1 spans 24 to 62 and is drawn, clipped at 36.
            if (y + rowHeight <= headerHeight || y >= h)
                continue;

            const auto& category = categories[(size_t) i];
            const auto c = (float) (y + rowHeight / 2);
            // The open category stays lit even while the pointer or selection is on another row.
            const auto active = i == highlighted || i == expandedCategory;
            juce::Rectangle<int> row (0, y, l, rowHeight);

            if (active)
            {
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2d2d2d), 0.0f, (float) y,
                                                         juce::Colour (0xff252525), (float) l, (float) y, false));
                g.fillRect (row);
            }

            if (i == expandedCategory)
            {
                g.setColour (juce::Colour (0xffff9944));
                g.fillRect (0, y, juce::jmin (3, l), rowHeight);
                // The 3-pixel orange mark narrows the row, which moves the name, count and
                // separator 3 pixels to the right.
                row.removeFromLeft (juce::jmin (3, l));
            }

            if (category.name == favoritesName)
            {
                g.setColour (juce::Colour (active ? 0xffff6b6b : 0xd9ff6b6b));
                g.fillPath (heart (25.0f, c, 7.2f, 1.0f));
            }
            else
            {
                const auto top = (float) (y + rowHeight / 2 - 6);
                juce::Path folder;
                folder.addRoundedRectangle (18.0f, top + 2.0f, 14.0f, 10.0f, 2.0f);
                folder.addRoundedRectangle (18.0f, top, 5.6f, 4.0f, 2.0f);
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (active ? 0xe6 : 0x80)));
                g.fillPath (folder);
            }

            g.setFont (textFont);
            g.setColour (active ? juce::Colours::white : juce::Colours::white.withAlpha ((juce::uint8) 0xbf));
            // The name starts 42 pixels into the row, and its width is the lesser of row less 84
            // and list less 50; for a 270-pixel list that is min(186, 220) = 186.
            g.drawText (category.name, row.getX() + 42, y, juce::jmin (juce::jmax (0, row.getWidth() - 84), l - 50), rowHeight,
                        juce::Justification::centredLeft, true);

            if (! category.presetNames.isEmpty())
            {
                // The count box is up to 40 pixels wide and ends 20 pixels short of the row's
                // right edge, where the chevron runs from l - 23 to l - 20.
                const auto box = juce::jmin (40, row.getWidth());
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x66));
                g.setFont (textFont.withHeight (13.0f));
                g.drawText (juce::String (category.presetNames.size()), row.getRight() - box - 20, y, box, rowHeight,
                            juce::Justification::centred, true);

                const auto fl = (float) l;
                juce::Path chevron;
                chevron.startNewSubPath (fl - 23.0f, c - 3.0f);
                chevron.lineTo (fl - 20.0f, c);
                chevron.lineTo (fl - 23.0f, c + 3.0f);
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (active ? 0xb2 : 0x4c)));
                g.strokePath (chevron, thinStroke (1.5f));

                // Removing the box from the row also shortens the separator below on rows that
                // show a count.
                row.removeFromRight (box);
            }

            // A separator goes under every row but the last, inset 15 pixels at each end of what
            // is left of the row.
            if (i < n - 1)
            {
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0d));
                g.fillRect (row.getX() + 15, y + rowHeight - 1, juce::jmax (0, row.getWidth() - 30), 1);
            }
        }
    }
}
