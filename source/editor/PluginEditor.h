#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "AboutDialog.h"
#include "ButtonLookAndFeels.h"
#include "ComboAlertLookAndFeels.h"
#include "DimmingOverlay.h"
#include "FilmStripComponent.h"
#include "HelpLine.h"
#include "IconButtons.h"
#include "InfoButtonLookAndFeel.h"
#include "KnobLookAndFeels.h"
#include "MeterComponent.h"
#include "PluginProcessor.h"
#include "PresetBarActions.h"
#include "PresetSelectorWrapper.h"
#include "SliderPopupAttachment.h"
#include "StateHistory.h"
#include "WindowSizeConstrainer.h"

namespace palvane::license
{
    //==============================================================================
    /** The plug-in window. It is laid out once at 900 x 506 base pixels; every
        child keeps its base bounds and is drawn through one uniform scale
        transform, so the window resizes as a single picture at a fixed
        aspect ratio. Its size is remembered in the settings file.

        Members are public for the tests; the declaration order is the order
        of construction and, reversed, of destruction.
    */
    class OrvidAudioProcessorEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit OrvidAudioProcessorEditor (OrvidAudioProcessor&);
        ~OrvidAudioProcessorEditor() override;

        /** Ends the bypass when the press lands on the window's own surface. */
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        void resized() override;

        /** Escape closes the about box while it is open, wherever the focus
            is in the window; other keys go on to the host. */
        bool keyPressed (const juce::KeyPress&) override;

        static constexpr int baseWidth = WindowSizeConstrainer::baseWidth;
        static constexpr int baseHeight = WindowSizeConstrainer::baseHeight;

        /** The nine knobs in parameter order, knob1Slider first. */
        std::array<juce::Slider*, 9> knobs() const;

        /** Records an undo point: the knobs' drag starts, the switches and
            the oversampling box call it. */
        void saveUndoState();

        /** Shows a control's help text in the help line, or the status line
            for an empty text. */
        void updateTooltip (const juce::String& text);

        /** Feeds the help line from one control's mouse entries and exits. */
        class TooltipMouseListener : public juce::MouseListener
        {
        public:
            TooltipMouseListener (OrvidAudioProcessorEditor* editor, const juce::String& helpText);
            ~TooltipMouseListener() override;

            void mouseEnter (const juce::MouseEvent&) override;
            void mouseExit (const juce::MouseEvent&) override;

            OrvidAudioProcessorEditor* editor;
            juce::String helpText;
        };

        /** Sets the heart's mark from the current preset. */
        void updateHeartButton();

        /** The logo's action: shows the about box over the dimmed window,
            centred on the window's current size. */
        void openAboutBox();

        //==============================================================================
        juce::Image backgroundImage;
        OrvidAudioProcessor& audioProcessor;
        std::unique_ptr<ModernPresetSelectorWrapper> presetSelector;

        HeartFavButton heartButton;

        CustomLookAndFeel knobLookAndFeel1;
        CustomLookAndFeel2 knobLookAndFeel2;
        CustomLookAndFeel3 knobLookAndFeel3;
        CustomLookAndFeel4 knobLookAndFeel4;
        CustomLookAndFeel5 knobLookAndFeel5;
        CustomLookAndFeel6 knobLookAndFeel6;
        CustomLookAndFeel7 knobLookAndFeel7;
        CustomLookAndFeel8 knobLookAndFeel8;
        CustomLookAndFeel9 knobLookAndFeel9;
        PresetNavButtonLookAndFeel presetNavLookAndFeel;
        ABButtonLookAndFeel abLookAndFeel;
        DarkAlertLookAndFeel darkAlertLookAndFeel;
        OVXComboLookAndFeel ovxComboLookAndFeel;

        juce::TextButton saveButton { "+" };
        juce::TextButton deleteButton { juce::String::fromUTF8 ("\xe2\x88\x92") };
        juce::TextButton prevButton { "<" };
        juce::TextButton nextButton { ">" };

        Retrotogglebutton autoGainButton { "AutoGain Button" };
        Retrotogglebutton sideChainButton { "sideChain Button" };
        Retrotogglebutton transXButton { "transX Button" };

        juce::ComboBox oversamplingBox;

        std::unique_ptr<juce::Slider> knob1Slider, knob2Slider, knob3Slider, knob4Slider, knob5Slider,
            knob6Slider, knob7Slider, knob8Slider, knob9Slider;

        using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
        using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
        using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

        std::unique_ptr<SliderAttachment> knob1Attachment, knob2Attachment, knob3Attachment, knob4Attachment,
            knob5Attachment, knob6Attachment, knob7Attachment, knob8Attachment, knob9Attachment;
        std::unique_ptr<ButtonAttachment> autoGainAttachment, sideChainAttachment, transXAttachment;
        std::unique_ptr<ComboBoxAttachment> oversamplingAttachment;

        /** Value bubbles of INPUT, THRESHOLD, MAKEUP and LIFT; they go before the knobs. */
        std::unique_ptr<SliderPopupAttachment> inputPopup, thresholdPopup, makeupPopup, liftPopup;

        FilmStripComponent needleMeter1 { &audioProcessor.needleValue };
        FilmStripComponent needleMeter2 { &audioProcessor.needleValue };

        juce::TextButton aButton { "A" };
        juce::TextButton bButton { "B" };

        QwLogoButton logoButton;
        std::unique_ptr<AboutDialog> aboutDialog;
        std::unique_ptr<DimmingOverlay> dimmingOverlay;
        TopBarMeter topBarMeter { audioProcessor };

        UndoIconButton undoButton;
        RedoIconButton redoButton;

        /** Undo, redo and the A/B slots. */
        StateHistory history { audioProcessor };

        juce::TextButton bypassButton;
        BypassButtonLookAndFeel bypassLookAndFeel;

        /** Starts from the processor's flag: a window opened on a bypassed
            processor shows the overlay, so the bypass is never hidden. */
        bool bypassOverlay = audioProcessor.bypassed.load();

        juce::Label tooltipLabel;
        juce::TextButton infoButton;
        HelpLine helpLine { tooltipLabel, audioProcessor };
        InfoButtonLookAndFeel infoLookAndFeel;
        juce::OwnedArray<TooltipMouseListener> helpListeners;

        /** The preset buttons' actions and the dialog they may have open. */
        std::unique_ptr<PresetBarActions> presetBar;

        /** False while the constructor runs, so its own setSize stores no size. */
        bool isConstructed = false;

        /** A host's offer of a size gets the largest allowed size inside it;
            the corner resizer, which has its own rule, follows the drag. */
        WindowSizeConstrainer hostSizes { WindowSizeConstrainer::Rule::fitInside };
        WindowSizeConstrainer dragSizes { WindowSizeConstrainer::Rule::followDrag };
        juce::ResizableCornerComponent cornerResizer { this, &dragSizes };

        juce::ApplicationProperties appProperties;

    private:
        void toggleBypass();
        void setUpHelpLine();
        void infoButtonClicked();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvidAudioProcessorEditor)
    };
} // namespace palvane::license
