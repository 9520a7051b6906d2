#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace palvane::license
{
    /** The preset bar's dialogs: "Save Preset", "Delete Preset" and a plain
        notice, in the dark alert style, without an icon.

        They run without a modal loop (the owner enters their modal state with
        a callback). The action button does its work while the dialog is
        still open: when the work is refused or fails, the dialog stays and
        shows why, so nothing the user typed is lost and nothing happens
        unseen.
    */
    class PresetDialog : public juce::AlertWindow
    {
    public:
        /** Does the dialog's work: returns an empty string when done (the
            dialog then closes with result 1), else the reason it was not. */
        using Action = std::function<juce::String (const PresetDialog&)>;

        /** Asks for a name, offering the current one; Save runs the action. */
        static std::unique_ptr<PresetDialog> save (const juce::String& currentName, juce::LookAndFeel& style, Action action);

        /** Asks before deleting the named preset, whose file (relative to the
            preset folder) it names too; Delete runs the action. A refusal is
            final: Delete is disabled and only Cancel remains. */
        static std::unique_ptr<PresetDialog> confirmDelete (const juce::String& presetName, const juce::String& fileName,
                                                            juce::LookAndFeel& style, Action action);

        /** Tells the user something; OK (or Return, or Escape) closes it. */
        static std::unique_ptr<PresetDialog> notice (const juce::String& title, const juce::String& message,
                                                     juce::LookAndFeel& style);

        /** Detaches the style first, so the style may go before or after it. */
        ~PresetDialog() override;

        /** The text of the name field, as typed; empty without a field. */
        juce::String enteredName() const;

        /** The message the dialog shows now. */
        const juce::String& shownMessage() const { return message; }

        /** The button with this text, or null. */
        juce::TextButton* findButton (const juce::String& text) const;

    private:
        PresetDialog (const juce::String& title, const juce::String& message, juce::LookAndFeel& style);

        /** Adds the button that runs the action; Cancel goes beside it. */
        void addActionButtons (const juce::String& actionText, Action action, bool refusalIsFinal);
        void runAction (bool refusalIsFinal);

        Action action;
        juce::TextButton* actionButton = nullptr; // a child of the dialog
        juce::String message;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDialog)
    };
} // namespace palvane::license
