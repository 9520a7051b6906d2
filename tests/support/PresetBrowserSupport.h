#pragma once

#include <gtest/gtest.h>

#include "HostXErrorHandler.h"
#include "MessagePump.h"
#include "ParameterIDs.h"
#include "PluginProcessor.h"
#include "PresetBox.h"
#include "PresetSelectorWrapper.h"
#include "RealPointer.h"

#include <string>
#include <vector>

/** Preset folders, presses and keys for tests of the preset browser. The
    menus are real desktop windows, so these tests run under a display
    (xvfb-run). */
namespace PresetBrowserSupport
{
    using MessagePump::pumpMessages;
    using MessagePump::pumpUntil;

    /** A preset file of the fixture tree, its path relative to the preset
        folder; its THRESHOLD (-10 to 24) tells a load of it from any other. */
    struct FixturePreset
    {
        const char* path;
        float threshold;
    };

    /** Root presets, a User folder, category folders, a folder deeper down
        and one holding only a sub-folder; Snare and Warm are favourites. */
    inline const std::vector<FixturePreset> fixtureTree {
        { "Default.rcp", -10.0f },
        { "Warm.rcp", 1.0f },
        { "User/Mine.rcp", 2.0f },
        { "User/Vocal Glue.rcp", 3.0f },
        { "Drums/Punchy.rcp", 4.0f },
        { "Drums/Room Smash.rcp", 5.0f },
        { "Drums/Snare.rcp", 6.0f },
        { "Drums/Deep/Hidden.rcp", 7.0f },
        { "Mix Bus/Glue.rcp", 8.0f },
        { "Nested/Only/Sub.rcp", 9.0f },
    };

    inline const std::vector<const char*> fixtureFavourites { "Drums/Snare.rcp", "Warm.rcp" };

    /** The menu that fixtureTree gives: category (number of presets). */
    inline const std::string fixtureMenu = "Favorites(2) Default(1) Warm(1) User(2) Drums(3) Mix Bus(1)";

    inline float threshold (OrvidAudioProcessor& processor)
    {
        return processor.parameterState->getRawParameterValue (ParameterIDs::threshold)->load();
    }

    inline void setThreshold (OrvidAudioProcessor& processor, float value)
    {
        auto* parameter = processor.parameterState->getParameter (ParameterIDs::threshold);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    inline void setCurrentPreset (OrvidAudioProcessor& processor, const juce::String& name, bool modified = false)
    {
        auto& state = processor.parameterState->state;
        state.setProperty (StateIDs::currentPreset, name, nullptr);
        state.setProperty (StateIDs::presetModified, modified, nullptr);
    }

    /** Saves a preset of the current state, with its own THRESHOLD, at the
        path relative to the preset folder. */
    inline void writePreset (OrvidAudioProcessor& processor, const FixturePreset& preset)
    {
        auto& manager = *processor.presetManager;
        const auto file = manager.presetRoot.getChildFile (preset.path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk()) << preset.path;

        setThreshold (processor, preset.threshold);
        ASSERT_TRUE (manager.savePresetInternal (file)) << preset.path;
    }

    /** Writes the presets and marks the favourites, then makes the given
        preset current with THRESHOLD back at its default. */
    inline void writeTree (OrvidAudioProcessor& processor, const std::vector<FixturePreset>& presets,
                           const std::vector<const char*>& favourites, const juce::String& current)
    {
        for (const auto& preset : presets)
            writePreset (processor, preset);

        auto& manager = *processor.presetManager;

        for (const auto* favourite : favourites)
            manager.favoritesManager->toggleFavorite (manager.presetRoot.getChildFile (favourite));

        setThreshold (processor, -10.0f);
        setCurrentPreset (processor, current);
    }

    //==============================================================================
    /** A press and release at a point of a desktop window, through its peer,
        so JUCE's own hit-testing decides which component gets it. A press
        that takes the window off the desktop has its release go to another
        window, as the window system would. */
    inline void click (juce::Component& window, juce::Point<float> position,
                       juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        ASSERT_NE (window.getPeer(), nullptr);

        // Times of their own, far apart, so no two clicks make a double click.
        static auto time = juce::Time::currentTimeMillis();

        for (auto buttons : { button, juce::ModifierKeys() })
        {
            auto* peer = window.getPeer();

            if (peer == nullptr && juce::ComponentPeer::getNumPeers() > 0)
                peer = juce::ComponentPeer::getPeer (0);

            if (peer == nullptr)
                return;

            time += 1000;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        }
    }

    /** Keeps the real pointer away from the menus, so their hover follows
        only what a test does, and away from every test window: a window
        opened under it would get the real pointer's moves as well (a value
        bubble would fade out again as soon as it shows). */
    inline void parkPointer()
    {
        const auto corner = juce::Desktop::getInstance().getDisplays().getTotalBounds (false).getBottomRight() - juce::Point<int> (2, 2);
        juce::Desktop::setMousePosition (corner);
        pumpUntil ([corner] { return juce::Desktop::getMousePosition() == corner; });
    }

    //==============================================================================
    /** The menu's rows as text: name(number of presets). */
    inline std::string categoriesText (const ModernPresetMenu& menu)
    {
        juce::StringArray rows;

        for (const auto& category : menu.categories)
            rows.add (category.name + "(" + juce::String (category.presetNames.size()) + ")");

        return rows.joinIntoString (" ").toStdString();
    }

    /** The submenu's rows as text: the name, "=" and the number, then "<" on
        the current preset and "+" on a favourite. */
    inline std::string rowsText (const PresetSubMenu& subMenu)
    {
        juce::StringArray rows;

        for (const auto& item : subMenu.items)
            rows.add (item.name + "=" + juce::String (item.presetIndex) + (item.isCurrent ? "<" : "") + (item.isFavorite ? "+" : ""));

        return rows.joinIntoString (" ").toStdString();
    }

    /** The centre of a category row, in the menu's own pixels. */
    inline juce::Point<float> categoryRowCentre (const ModernPresetMenu& menu, int row)
    {
        return { 120.0f, (float) (menu.headerHeight + row * menu.rowHeight + menu.rowHeight / 2 - menu.scrollOffset) };
    }

    /** The centre of a preset row's name, and of its heart, in the submenu's own pixels. */
    inline juce::Point<float> presetRowCentre (const PresetSubMenu& subMenu, int row)
    {
        return { 100.0f, (float) (subMenu.padding + row * subMenu.rowHeight + subMenu.rowHeight / 2 - subMenu.scrollOffset) };
    }

    inline juce::Point<float> heartCentre (const PresetSubMenu& subMenu, int row)
    {
        return { (float) (subMenu.listWidth() - 47), presetRowCentre (subMenu, row).y + 2.0f };
    }
} // namespace PresetBrowserSupport
