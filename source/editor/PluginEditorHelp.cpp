// The window's help line: the help texts of its controls, the status line
// and the info button that switches the line on and off.

#include "PluginEditor.h"

#include "EditorSettings.h"
#include "HelpTexts.h"

namespace palvane::license
{
    // Called once from the editor's setup; every control named below must already exist, because
    // its pointer is taken here and a listener is attached to it.
    void OrvidAudioProcessorEditor::setUpHelpLine()
    {
        infoButton.setClickingTogglesState (true);
        // Help starts switched on, which is also the default read from the settings below;
        // dontSendNotification keeps infoButtonClicked from running and writing the setting during
        // setup.
        infoButton.setToggleState (true, juce::dontSendNotification);
        infoButton.setLookAndFeel (&infoLookAndFeel);
        // With setClickingTogglesState, the toggle has already flipped when onClick runs, so
        // infoButtonClicked reads the new state.
        infoButton.onClick = [this] { infoButtonClicked(); };
        addAndMakeVisible (infoButton);

        // Each pair links a control to its help text; every listener made from this table is owned
        // by helpListeners and keeps a copy of its text.
        const std::pair<juce::Component*, const char*> helped[] {
            { knob1Slider.get(), HelpTexts::mix },
            { knob2Slider.get(), HelpTexts::input },
            { knob3Slider.get(), HelpTexts::threshold },
            { knob4Slider.get(), HelpTexts::ratio },
            { knob5Slider.get(), HelpTexts::attack },
            { knob6Slider.get(), HelpTexts::release },
            { knob7Slider.get(), HelpTexts::makeup },
            { knob8Slider.get(), HelpTexts::sideChainFilter },
            { knob9Slider.get(), HelpTexts::lift },
            { &autoGainButton, HelpTexts::autoGain },
            { &sideChainButton, HelpTexts::sideChain },
            { &transXButton, HelpTexts::transX },
            { &bypassButton, HelpTexts::bypass },
            { &oversamplingBox, HelpTexts::oversampling },
            { &undoButton, HelpTexts::undo },
            { &redoButton, HelpTexts::redo },
            { &heartButton, HelpTexts::favourite },
            { &prevButton, HelpTexts::previousPreset },
            { &nextButton, HelpTexts::nextPreset },
            { &saveButton, HelpTexts::savePreset },
            { &deleteButton, HelpTexts::deletePreset },
            { &aButton, HelpTexts::slotA },
            { &bButton, HelpTexts::slotB },
            { &logoButton, HelpTexts::logo },
        };

        // Each listener hears its control only, not the control's children.
        for (const auto& [control, text] : helped)
            control->addMouseListener (helpListeners.add (new TooltipMouseListener (this, text)), false);

        if (auto* settings = EditorSettings::settingsObject (appProperties))
        {
            helpLine.setTooltipsEnabled (settings->getBoolValue (EditorSettings::tooltipsEnabledKey, true));
            // The button mirrors the state the help line actually took, not the raw stored value.
            infoButton.setToggleState (helpLine.areTooltipsEnabled(), juce::dontSendNotification);
        }

        // An empty text makes the line show the status line until the mouse enters a control.
        updateTooltip ({});
    }

    void OrvidAudioProcessorEditor::updateTooltip (const juce::String& text)
    {
        helpLine.show (text);
    }

    void OrvidAudioProcessorEditor::infoButtonClicked()
    {
        // The button's toggle state is the source of truth; the help line follows it.
        helpLine.setTooltipsEnabled (infoButton.getToggleState());

        // Written at once, so a window opened next shows the same choice.
        if (auto* settings = EditorSettings::settingsObject (appProperties))
        {
            settings->setValue (EditorSettings::tooltipsEnabledKey, helpLine.areTooltipsEnabled());
            // saveIfNeeded writes the file only when a value has changed.
            settings->saveIfNeeded();
        }
    }

    //==============================================================================
    OrvidAudioProcessorEditor::TooltipMouseListener::TooltipMouseListener (OrvidAudioProcessorEditor* e,
                                                                          const juce::String& text)
        : editor (e),
          helpText (text)
    {
    }

    OrvidAudioProcessorEditor::TooltipMouseListener::~TooltipMouseListener() = default;

    void OrvidAudioProcessorEditor::TooltipMouseListener::mouseEnter (const juce::MouseEvent&)
    {
        // When the mouse moves from one control to the next, the old control's exit comes before
        // the new one's enter, so this text stays shown.
        editor->updateTooltip (helpText);
    }

    void OrvidAudioProcessorEditor::TooltipMouseListener::mouseExit (const juce::MouseEvent&)
    {
        // Leaving the control puts the status line back.
        editor->updateTooltip ({});
    }
} // namespace palvane::license
