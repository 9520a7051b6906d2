#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "IconButtons.h"
#include "PresetDialog.h"
#include "StateHistory.h"

class ModernPresetSelectorWrapper;
class ProcessorPresetManager;

namespace palvane::license
{
    /** What the preset bar's heart, "<", ">", "+" and "−" buttons do.

        Everything runs on the message thread. The save and delete dialogs run
        without a modal loop; these actions own the one dialog that may be
        open, and destroying them (when the window closes) dismisses it.
    */
    class PresetBarActions
    {
    public:
        /** The window is the plug-in window that owns these actions, the
            buttons, the browser (on the processor's preset manager) and the
            window's undo history. */
        PresetBarActions (juce::Component& window, ProcessorPresetManager& manager,
                          ModernPresetSelectorWrapper& browser, HeartFavButton& heart,
                          juce::LookAndFeel& dialogStyle, StateHistory& history);
        ~PresetBarActions();

        /** Heart: makes the current preset's file a favourite or not. */
        void toggleFavourite();

        /** Tells the user that a heart left the favourites as they were,
            unless another dialog is open. */
        void tellFavoritesUnchanged();

        /** Sets the heart's mark from the current preset's file. */
        void updateHeartButton();

        /** "<" (direction -1) and ">" (+1): loads the preset before or after
            the current one in the flat list, wrapping at both ends, as one
            edit that UNDO takes back. A file that does not load is stepped
            over. */
        void step (int direction);

        /** "+": asks for a name and saves the state as a user preset. */
        void save();

        /** "−": asks, then deletes the current preset's file. */
        void deleteCurrent();

        /** The dialog that is open, or null. */
        PresetDialog* openDialog() const { return dialog.get(); }

    private:
        void show (std::unique_ptr<PresetDialog> newDialog);
        void closeDialog();

        juce::String currentName() const;
        juce::String saveAs (const juce::String& enteredText);
        juce::String deleteConfirmed (const juce::String& name, const juce::File& file);

        juce::Component& window;
        ProcessorPresetManager& manager;
        ModernPresetSelectorWrapper& browser;
        HeartFavButton& heart;
        juce::LookAndFeel& dialogStyle;
        StateHistory& history;

        std::unique_ptr<PresetDialog> dialog;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBarActions)
    };
} // namespace palvane::license
