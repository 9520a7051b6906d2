/*
 * Builds the preset bar's three dialogs on an AlertWindow with the given style and no icon: a save
 * prompt with a name field, a delete confirmation, and a notice with one OK button. For save and
 * delete, addActionButtons replaces the action button's click, so the action runs while the dialog
 * is still open. runAction closes the dialog with result 1 only when the action returns an empty
 * string. Otherwise it shows the returned reason in place and, when refusal is final, disables the
 * button.
 */
#include "PresetDialog.h"

namespace palvane::license
{
    namespace
    {
        // The id under which save adds the text field and enteredName reads it back; both must use
        // this same string.
        const juce::String nameField { "name" };
    } // namespace

    PresetDialog::PresetDialog (const juce::String& title, const juce::String& firstMessage, juce::LookAndFeel& style)
        : juce::AlertWindow (title, firstMessage, juce::MessageBoxIconType::NoIcon, nullptr),
          message (firstMessage)
    {
        // Before any field or button exists: a field takes the style's
        // message font at the moment it is added.
        setLookAndFeel (&style);
    }

    PresetDialog::~PresetDialog()
    {
        setLookAndFeel (nullptr);
    }

    std::unique_ptr<PresetDialog> PresetDialog::save (const juce::String& currentName, juce::LookAndFeel& style, Action action)
    {
        std::unique_ptr<PresetDialog> dialog (new PresetDialog ("Save Preset", "Enter preset name:", style));
        // Prefilled with the current name and not a password box, so the text shows as typed.
        dialog->addTextEditor (nameField, currentName, "Preset name:", false);
        dialog->addActionButtons ("Save", std::move (action), false);
        return dialog;
    }

    std::unique_ptr<PresetDialog> PresetDialog::confirmDelete (const juce::String& presetName, const juce::String& fileName,
                                                               juce::LookAndFeel& style, Action action)
    {
        std::unique_ptr<PresetDialog> dialog (new PresetDialog ("Delete Preset", "Delete \"" + presetName + "\"?\n" + fileName, style));
        dialog->addActionButtons ("Delete", std::move (action), true);
        return dialog;
    }

    std::unique_ptr<PresetDialog> PresetDialog::notice (const juce::String& title, const juce::String& noticeText, juce::LookAndFeel& style)
    {
        std::unique_ptr<PresetDialog> dialog (new PresetDialog (title, noticeText, style));
        dialog->addButton ("OK", 0);
        return dialog;
    }

    juce::String PresetDialog::enteredName() const
    {
        return getTextEditorContents (nameField);
    }

    juce::TextButton* PresetDialog::findButton (const juce::String& buttonText) const
    {
        // Looks only at direct children and matches the exact button text, returning the first
        // match.
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
                return button;

        return nullptr;
    }

    void PresetDialog::addActionButtons (const juce::String& actionText, Action newAction, bool refusalIsFinal)
    {
        // Stored before the buttons exist, because runAction reads it only once the button is
        // clicked.
        action = std::move (newAction);

        // No keyboard shortcuts: with two buttons Return does nothing, and
        // Escape cancels.
        addButton (actionText, 1);
        // Result 0: Cancel keeps the alert window's own click handler, so it closes the dialog
        // with 0 and never runs the action.
        addButton ("Cancel", 0);

        // The alert window's own click handler would close the dialog before
        // the work is known to have been done.
        actionButton = findButton (actionText);
        jassert (actionButton != nullptr);
        actionButton->onClick = [this, refusalIsFinal] { runAction (refusalIsFinal); };
    }

    void PresetDialog::runAction (bool refusalIsFinal)
    {
        // Without an action, the work counts as done and the dialog closes.
        const auto problem = action != nullptr ? action (*this) : juce::String();

        if (problem.isEmpty())
        {
            // The only path that ends the dialog with result 1, which the owner's modal callback
            // receives.
            exitModalState (1);
            return;
        }

        // Kept beside the text on screen so that shownMessage reports the reason now displayed.
        message = problem;
        setMessage (problem);

        // When refusal is not final, the button stays enabled: the user may change the name and
        // try again without losing what was typed.
        if (refusalIsFinal)
            actionButton->setEnabled (false);
    }
} // namespace palvane::license
