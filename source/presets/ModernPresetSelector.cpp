/*
 * Draws the closed browser field and owns the category menu window and the dimming overlay shown
 * while the browser is open. showMenu builds a new overlay, makes the menu once and keeps it,
 * refills it from categories and currentPresetIndex, places it on the desktop and starts a 50 ms
 * timer. Each close path, whether an overlay press, the menu's onClose, a chosen preset or a press
 * outside found by the timer, ends in hideMenu. Lambdas reach this component through SafePointers
 * because callbacks may delete it.
 */
#include "ModernPresetSelector.h"

#include "PointerButtons.h"

ModernPresetSelector::ModernPresetSelector()
{
    // A 40 x 12 V, scaled in paint into a 20 x 8 box at (w - 30, h / 2 - 4).
    arrowPath.startNewSubPath (0.0f, 0.0f);
    arrowPath.lineTo (20.0f, 12.0f);
    arrowPath.lineTo (40.0f, 0.0f);
}

ModernPresetSelector::~ModernPresetSelector()
{
    stopTimer();
    hideMenu();
}

void ModernPresetSelector::mouseDown (const juce::MouseEvent&)
{
    showMenu();
}

void ModernPresetSelector::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (juce::Colour (0xff1e1e1e));
    g.fillRect (0, 0, w, h);

    font.setHeight (15.0f);
    g.setFont (font);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    // The name starts at x 10 and leaves 35 pixels on the right for the arrow; both widths are
    // floored at 0.
    g.drawText (presetName, 10, 0, juce::jmax (0, juce::jmax (0, w - 10) - 35), h, juce::Justification::centredLeft, true);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
    g.strokePath (arrowPath, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  arrowPath.getTransformToScaleToFit ((float) (w - 30), (float) (h / 2 - 4), 20.0f, 8.0f, true));
}

bool ModernPresetSelector::isMenuShowing() const
{
    return menu != nullptr && menu->isOpen();
}

void ModernPresetSelector::showMenu()
{
    const juce::Component::SafePointer<ModernPresetSelector> safe (this);

    if (parentEditor != nullptr)
    {
        // A new overlay is made on each opening; assigning it destroys any earlier one.
        overlay = std::make_unique<DimmedOverlay2>();
        overlay->setBounds (parentEditor->getLocalBounds());
        overlay->onClick = [safe]
        {
            if (safe != nullptr)
                safe->hideMenu();
        };
        parentEditor->addAndMakeVisible (*overlay);
    }

    // The menu is made once and kept between openings, and onMenuShown fires only then.
    if (menu == nullptr)
    {
        menu = std::make_unique<ModernPresetMenu>();
        menu->onClose = [safe]
        {
            if (safe != nullptr)
                safe->hideMenu();
        };

        if (onMenuShown != nullptr)
            onMenuShown();
    }

    // Rewired on every opening. The callback is copied so it stays alive even if the handler
    // replaces onPresetSelected. The SafePointer is checked again because the handler may delete
    // this selector.
    menu->setOnPresetSelected ([safe] (int presetIndex, const juce::File& file)
    {
        if (safe == nullptr)
            return;

        if (safe->onPresetSelected != nullptr)
        {
            const auto callback = safe->onPresetSelected;
            callback (presetIndex, file);
        }

        if (safe != nullptr)
            safe->hideMenu();
    });

    menu->setCategories (categories, currentPresetIndex);
    menu->autoExpandCurrentCategory();

    // Left edges aligned, 5 pixels below the field as the editor's scale
    // shows it; the menu itself keeps its size. Its layer is set before it
    // reaches the desktop (in its constructor), which X11 needs.
    const auto field = getScreenBounds();
    menu->setBounds (field.getX(), field.getBottom() + 5, menu->getWidth(), menu->getHeight());

    menu->enterDesktop();
    menu->setAlwaysOnTop (true);
    menu->toFront (true);

    // Focus waits one message, until the window is on the desktop. With no row under the pointer,
    // focusGained is called so the arrows have a selection to start from.
    juce::MessageManager::callAsync ([menuWindow = juce::Component::SafePointer<ModernPresetMenu> (menu.get())]
    {
        if (menuWindow == nullptr || ! menuWindow->isOpen())
            return;

        menuWindow->grabKeyboardFocus();
        juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();

        if (menuWindow != nullptr && menuWindow->hoveredIndex < 0)
            menuWindow->focusGained (juce::Component::focusChangedDirectly);
    });

    // The press that opened the menu may still be down at the first tick. It counts as new, but it
    // lies on the field, which counts as inside.
    buttonWasDown = false;
    startTimer (outsideCheckPeriodMs);
}

void ModernPresetSelector::hideMenu()
{
    stopTimer();
    overlay.reset();

    if (menu != nullptr && (menu->isVisible() || menu->isOnDesktop()))
    {
        menu->hideSubMenu();
        menu->leaveDesktop();
    }
}

void ModernPresetSelector::timerCallback()
{
    if (! isMenuShowing())
    {
        stopTimer();
        return;
    }

    const auto pointer = juce::Desktop::getMousePosition();
    // Inside means over the menu, the field or an open submenu.
    auto inside = menu->getScreenBounds().contains (pointer) || getScreenBounds().contains (pointer);

    if (auto* sub = menu->subMenu.get(); sub != nullptr && sub->isOpen())
        inside = inside || sub->getScreenBounds().contains (pointer);

    // Asked of the window system, not of this plug-in's own mouse events,
    // so a press in another application's window is seen as well.
    if (PointerButtons::isAnyDown())
    {
        // Only the first tick of a press acts. A held press, or one that began inside and is
        // dragged out, does not close the menu.
        const auto newPress = ! buttonWasDown;
        buttonWasDown = true;

        if (newPress && ! inside)
            hideMenu();
    }
    else
    {
        buttonWasDown = false;
    }
}
