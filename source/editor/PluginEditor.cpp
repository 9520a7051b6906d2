/*
 * Builds and lays out the plugin window. It creates the nine knobs, two needle meters, preset
 * browser and bar, undo and redo, A/B slots, three switches, oversampling box and bypass button.
 * It wires their callbacks to the history member and the preset bar, then binds the controls to
 * parameters. Edits reach the history through saveUndoState before a change and settle at a knob's
 * release. The history's callbacks refresh the browser, the heart and the undo and redo
 * enablement. resized forces the window into the allowed size, stores its width ratio, and places
 * every child at base coordinates under one uniform scale. Bypass is a flag mirrored into the
 * processor, drawn as an overlay that a press on the window itself clears.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "EditorSettings.h"
#include "KnobSlider.h"
#include "ParameterIDs.h"

namespace palvane::license
{
    namespace
    {
        // ImageCache keeps decoded images, so repeated calls for the same data reuse one decoded
        // image rather than decoding again.
        juce::Image embeddedImage (const char* data, int size)
        {
            return juce::ImageCache::getFromMemory (data, size);
        }
    } // namespace

    //==============================================================================
    OrvidAudioProcessorEditor::OrvidAudioProcessorEditor (OrvidAudioProcessor& p)
        : juce::AudioProcessorEditor (&p),
          audioProcessor (p)
    {
        // Knobs.
        {
            // Index i pairs slider i with look-and-feel i. The parameter IDs below and knobs() use
            // the same order, so all of these lists must change together.
            std::unique_ptr<juce::Slider>* sliders[] { &knob1Slider, &knob2Slider, &knob3Slider, &knob4Slider, &knob5Slider,
                                                       &knob6Slider, &knob7Slider, &knob8Slider, &knob9Slider };
            juce::LookAndFeel* styles[] { &knobLookAndFeel1, &knobLookAndFeel2, &knobLookAndFeel3,
                                          &knobLookAndFeel4, &knobLookAndFeel5, &knobLookAndFeel6,
                                          &knobLookAndFeel7, &knobLookAndFeel8, &knobLookAndFeel9 };

            for (size_t i = 0; i < 9; ++i)
            {
                auto& slider = *sliders[i];
                // KnobSlider gives each knob a round hit area; the names run Knob1 to Knob9.
                slider = std::make_unique<KnobSlider> ("Knob" + juce::String ((int) i + 1));
                addAndMakeVisible (*slider);
                slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
                slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
                // The look-and-feel is a member, not owned by the slider; the destructor detaches
                // it.
                slider->setLookAndFeel (styles[i]);
            }
        }

        // Gain-reduction needles.
        for (auto* needle : { &needleMeter1, &needleMeter2 })
        {
            needle->stripImage = embeddedImage (BinaryData::temp_binary_data_18, BinaryData::temp_binary_data_18Size);
            // Both needles share one strip of 129 frames, and each runs its own 33 ms timer.
            needle->numFrames = 129;
            needle->startTimer (33);
            addAndMakeVisible (*needle);
        }

        // The preset browser; its open menu dims this window.
        presetSelector = std::make_unique<ModernPresetSelectorWrapper> (audioProcessor.presetManager.get());
        addAndMakeVisible (*presetSelector);
        presetSelector->selector.parentEditor = this;

        // The bar keeps references to the heart, the dialog style and the history, all members of
        // this window. The destructor resets it before anything else.
        presetBar = std::make_unique<PresetBarActions> (*this, *audioProcessor.presetManager, *presetSelector,
                                                        heartButton, darkAlertLookAndFeel, history);
        // Wired only after presetBar exists, since the callback calls through it.
        heartButton.onClick = [this] { presetBar->toggleFavourite(); };
        addAndMakeVisible (heartButton);
        presetSelector->onPresetChanged = [this] { updateHeartButton(); };
        presetSelector->onFavoritesRefused = [this] { presetBar->tellFavoritesUnchanged(); };
        presetSelector->loadChosenFile = [this] (const juce::File& file)
        {
            // One edit, as a step of "<" or ">": the undo point is the state
            // before the load.
            history.saveUndoState();
            StateHistory::ScopedRestore loading (history);
            audioProcessor.presetManager->loadPreset (file);
        };

        // The preset bar does the stepping, -1 for the previous preset and +1 for the next.
        prevButton.onClick = [this] { presetBar->step (-1); };
        nextButton.onClick = [this] { presetBar->step (1); };
        saveButton.onClick = [this] { presetBar->save(); };
        deleteButton.onClick = [this] { presetBar->deleteCurrent(); };

        for (auto* button : { &prevButton, &nextButton, &saveButton, &deleteButton })
        {
            button->setLookAndFeel (&presetNavLookAndFeel);
            addAndMakeVisible (*button);
        }

        for (auto* button : { &aButton, &bButton })
        {
            button->setLookAndFeel (&abLookAndFeel);
            addAndMakeVisible (*button);
        }

        // Each slot switch goes straight to the history, which then calls onRestored below.
        aButton.onClick = [this] { history.switchToA(); };
        bButton.onClick = [this] { history.switchToB(); };

        // Nothing to undo or redo in a fresh window.
        undoButton.onClick = [this] { history.undo(); };
        undoButton.setEnabled (false);
        addAndMakeVisible (undoButton);
        redoButton.onClick = [this] { history.redo(); };
        redoButton.setEnabled (false);
        addAndMakeVisible (redoButton);

        // After a restore, the browser and the heart re-read the preset state they show.
        history.onRestored = [this]
        {
            presetSelector->refresh();
            updateHeartButton();
        };

        // Enablement follows the history's stacks. The repaints redraw the arrows, whose white or
        // grey comes from isEnabled.
        history.onStacksChanged = [this]
        {
            undoButton.setEnabled (history.canUndo());
            redoButton.setEnabled (history.canRedo());
            undoButton.repaint();
            redoButton.repaint();
        };

        // A knob's edit runs from the press (or wheel step, or double-click)
        // to the release.
        for (auto* knob : knobs())
        {
            // The undo point is taken before the value moves; settle runs once at the release,
            // however many steps the drag made.
            knob->onDragStart = [this] { saveUndoState(); };
            knob->onDragEnd = [this] { history.settle(); };
        }

        logoButton.onClick = [this] { openAboutBox(); };
        addAndMakeVisible (logoButton);
        addAndMakeVisible (topBarMeter);

        // Switches start on; their attachments below set them from the parameters.
        {
            // Each entry pairs a switch with the embedded strip it draws.
            const std::tuple<Retrotogglebutton*, const char*, int> switches[] {
                { &autoGainButton, BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size },
                { &sideChainButton, BinaryData::temp_binary_data_8, BinaryData::temp_binary_data_8Size },
                { &transXButton, BinaryData::temp_binary_data_13, BinaryData::temp_binary_data_13Size },
            };

            for (auto& [button, data, size] : switches)
            {
                button->stripImage = embeddedImage (data, size);
                button->setToggleState (true, juce::dontSendNotification);
                addAndMakeVisible (*button);
                button->onClick = [this] { saveUndoState(); };
            }
        }

        // Item IDs start at 1 because a ComboBox reserves 0 for no selection.
        oversamplingBox.addItemList (audioProcessor.oversamplingChoices, 1);
        oversamplingBox.onChange = [this] { saveUndoState(); };
        addAndMakeVisible (oversamplingBox);
        oversamplingBox.setLookAndFeel (&ovxComboLookAndFeel);

        bypassButton.setButtonText ("BYPASS");
        // A transparent background and white text; bypassLookAndFeel does the drawing.
        bypassButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        bypassButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        bypassButton.setLookAndFeel (&bypassLookAndFeel);
        bypassButton.onClick = [this] { toggleBypass(); };
        addAndMakeVisible (bypassButton);

        // Attachments: each sets its control from the parameter at once. The
        // switches and the box call saveUndoState as they follow; opening the
        // window is no edit.
        {
            // The guard's lifetime spans exactly the creation of all attachments.
            StateHistory::ScopedRestore opening (history);
            auto& state = *audioProcessor.parameterState;
            std::unique_ptr<SliderAttachment>* attachments[] { &knob1Attachment, &knob2Attachment, &knob3Attachment,
                                                               &knob4Attachment, &knob5Attachment, &knob6Attachment,
                                                               &knob7Attachment, &knob8Attachment, &knob9Attachment };
            const char* ids[] { ParameterIDs::mix, ParameterIDs::input, ParameterIDs::threshold,
                                ParameterIDs::ratio, ParameterIDs::attack, ParameterIDs::release,
                                ParameterIDs::makeup, ParameterIDs::sideChainFilter, ParameterIDs::lift };
            auto sliders = knobs();

            // ids[i] binds to sliders[i], in the order fixed by knobs().
            for (size_t i = 0; i < 9; ++i)
                *attachments[i] = std::make_unique<SliderAttachment> (state, ids[i], *sliders[i]);

            autoGainAttachment = std::make_unique<ButtonAttachment> (state, ParameterIDs::autoGain, autoGainButton);
            sideChainAttachment = std::make_unique<ButtonAttachment> (state, ParameterIDs::sideChain, sideChainButton);
            transXAttachment = std::make_unique<ButtonAttachment> (state, ParameterIDs::transX, transXButton);
            oversamplingAttachment = std::make_unique<ComboBoxAttachment> (state, ParameterIDs::oversampling, oversamplingBox);
        }

        // LIFT's value is a gain factor; its bubble reads in decibels like its scale.
        inputPopup = std::make_unique<SliderPopupAttachment> (*knob2Slider, *this, " dB", 2, false);
        thresholdPopup = std::make_unique<SliderPopupAttachment> (*knob3Slider, *this, " dB", 2, true);
        makeupPopup = std::make_unique<SliderPopupAttachment> (*knob7Slider, *this, " dB", 2, false);
        liftPopup = std::make_unique<SliderPopupAttachment> (*knob9Slider, *this, " dB", 2, false, true);

        // The storage parameters must be set before settingsObject is read for the size ratio.
        appProperties.setStorageParameters (EditorSettings::options());

        setConstrainer (&hostSizes);

        // With no settings object, the window opens at the base ratio.
        auto ratio = 1.0;

        if (auto* settings = EditorSettings::settingsObject (appProperties))
            ratio = EditorSettings::sizeRatio (*settings);

        // The second argument turns off the built-in corner; the cornerResizer member takes its
        // place.
        setResizable (true, false);
        // Kept in front so the scaled children placed later cannot cover it.
        cornerResizer.setAlwaysOnTop (true);
        addAndMakeVisible (cornerResizer);

        // A hand-edited or foreign value opens at the base size.
        const auto width = WindowSizeConstrainer::widthForRatio (ratio);
        setSize (width, WindowSizeConstrainer::heightFor (width));

        // The help line: its font keeps the same size at every window size,
        // and presses go through it to whatever lies beneath.
        tooltipLabel.setFont (juce::Font (14.0f, juce::Font::plain));
        tooltipLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
        tooltipLabel.setJustificationType (juce::Justification::centredLeft);
        tooltipLabel.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (tooltipLabel);

        setUpHelpLine();

        // Set last, so the resized calls that setSize makes during construction do not write a
        // ratio back to the settings.
        isConstructed = true;
    }

    OrvidAudioProcessorEditor::~OrvidAudioProcessorEditor()
    {
        // An open preset dialog goes first, its style detached.
        presetBar.reset();

        // The look-and-feel objects and the history are members too; no
        // control may point at one while the members go, whatever their
        // order. (A knob held as the window closes ends its drag as it goes.)
        for (auto* knob : knobs())
        {
            knob->setLookAndFeel (nullptr);
            knob->onDragStart = nullptr;
            knob->onDragEnd = nullptr;
        }

        // Every control given a member look-and-feel is listed here or in the knob loop above; a
        // new one must be added to one of them.
        for (juce::Component* c : { (juce::Component*) &oversamplingBox, (juce::Component*) &prevButton,
                                    (juce::Component*) &nextButton, (juce::Component*) &saveButton,
                                    (juce::Component*) &deleteButton, (juce::Component*) &aButton,
                                    (juce::Component*) &bButton, (juce::Component*) &bypassButton,
                                    (juce::Component*) &infoButton })
            c->setLookAndFeel (nullptr);
    }

    // Always in order Knob1 to Knob9; the pointers are null until the constructor makes the
    // sliders.
    std::array<juce::Slider*, 9> OrvidAudioProcessorEditor::knobs() const
    {
        return { knob1Slider.get(), knob2Slider.get(), knob3Slider.get(), knob4Slider.get(), knob5Slider.get(),
                 knob6Slider.get(), knob7Slider.get(), knob8Slider.get(), knob9Slider.get() };
    }

    // The one path by which callbacks in this window record an undo point.
    void OrvidAudioProcessorEditor::saveUndoState()
    {
        history.saveUndoState();
    }

    void OrvidAudioProcessorEditor::updateHeartButton()
    {
        // presetBar is null before the constructor makes it and after the destructor resets it.
        if (presetBar != nullptr)
            presetBar->updateHeartButton();
    }

    //==============================================================================
    void OrvidAudioProcessorEditor::resized()
    {
        // Hosts may set any size (the VST3 wrapper does, unconstrained): the
        // window takes the largest allowed size inside it, and lays out then.
        const auto allowed = WindowSizeConstrainer::fittedInside (getWidth(), getHeight());

        // setSize calls resized again at once with the fitted size. The return stops a layout at
        // the rejected size.
        if (allowed.getWidth() != getWidth() || allowed.getHeight() != getHeight())
        {
            setSize (allowed.getWidth(), allowed.getHeight());
            return;
        }

        // A window 1.5 times baseWidth wide gives s = 1.5, so a 60 px knob placed at (84, 337)
        // shows at (126, 505.5), 90 px wide.
        auto s = (float) getWidth() / (float) baseWidth;

        // Stored exactly, so the next window opens at this width to the pixel.
        if (isConstructed)
            if (auto* settings = EditorSettings::settingsObject (appProperties))
                settings->setValue (EditorSettings::sizeRatioKey, juce::var ((double) getWidth() / (double) baseWidth));

        auto scale = juce::AffineTransform::scale (s);
        // The bounds are in base coordinates, and the scale transform acts about the window's
        // origin. Position and size therefore both scale by s, while each child still paints in
        // its own base-sized space.
        auto place = [&scale] (juce::Component& c, int x, int y, int w, int h)
        {
            c.setBounds (x, y, w, h);
            c.setTransform (scale);
        };

        place (logoButton, 10, 20, 40, 36);
        place (topBarMeter, 68, 20, 80, 36);
        place (undoButton, 166, 24, 28, 28);
        place (redoButton, 198, 24, 28, 28);
        place (heartButton, 244, 22, 34, 32);
        place (*presetSelector, 296, 24, 200, 28);
        place (prevButton, 514, 24, 28, 28);
        place (nextButton, 546, 24, 28, 28);
        place (saveButton, 578, 24, 28, 28);
        place (deleteButton, 610, 24, 28, 28);
        place (aButton, 656, 24, 28, 28);
        place (bButton, 688, 24, 28, 28);
        place (oversamplingBox, 762, 24, 60, 28);
        place (*knob1Slider, 84, 337, 60, 60);
        place (*knob2Slider, 149, 337, 60, 60);
        place (*knob3Slider, 242, 290, 117, 117);
        place (*knob4Slider, 355, 290, 117, 117);
        place (*knob5Slider, 475, 290, 117, 117);
        place (*knob6Slider, 592, 290, 117, 117);
        place (*knob7Slider, 710, 290, 117, 117);
        place (*knob8Slider, 681, 182, 60, 60);
        place (*knob9Slider, 756, 182, 60, 60);
        place (autoGainButton, 424, 170, 74, 52);
        place (sideChainButton, 713, 140, 62, 31);
        // Only where its picture is: taller, it would take presses meant
        // for the top of the MIX knob below it.
        place (transXButton, 82, 296, 52, 28);
        place (needleMeter1, 261, 162, 130, 56);
        place (needleMeter2, 494, 162, 130, 56);
        place (infoButton, 80, 470, 24, 24);

        // The help line is placed in window pixels, unscaled, so its text
        // stays readable at every size.
        tooltipLabel.setBounds ((int) (108.0f * s), (int) (470.0f * s), (int) (600.0f * s), (int) (24.0f * s));
        tooltipLabel.setFont (juce::Font (14.0f, juce::Font::plain));

        place (bypassButton, 700, 470, 120, 24);

        // Placed in window pixels, unscaled: always an 18 x 18 square in the bottom-right corner.
        cornerResizer.setBounds (getWidth() - 18, getHeight() - 18, 18, 18);
    }

    //==============================================================================
    void OrvidAudioProcessorEditor::paint (juce::Graphics& g)
    {
        // paint scales by hand with s, since transforms apply only to the children.
        auto s = (float) getWidth() / (float) baseWidth;

        g.fillAll (juce::Colours::black);
        g.setOpacity (1.0f);

        backgroundImage = embeddedImage (BinaryData::temp_binary_data_20, BinaryData::temp_binary_data_20Size);
        // The 900 x 388 source region is stretched across the full width, starting 78 × s from the
        // top.
        g.drawImage (backgroundImage, 0, (int) (78.0f * s), getWidth(), (int) (388.0f * s), 0, 0, 900, 388, false);

        // Unlike the help line, the OVX caption scales with the window, next to the oversampling
        // box.
        g.setFont (juce::Font (11.0f * s, juce::Font::plain).withExtraKerningFactor (0.1f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
        g.drawText ("OVX", (int) (732.0f * s), (int) (24.0f * s), (int) (28.0f * s), (int) (28.0f * s),
                    juce::Justification::centred, true);

        g.setColour (juce::Colours::black);
        // The black band behind the help line and bypass row, which sit at base y 470, 24 high.
        g.fillRect (0, (int) (466.0f * s), getWidth(), (int) (40.0f * s));
    }

    void OrvidAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
    {
        // Drawn over every child, so the dimming also covers the controls.
        if (! bypassOverlay)
            return;

        auto s = (float) getWidth() / (float) baseWidth;
        auto width = (float) getWidth();
        auto height = (float) getHeight();

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
        g.fillRect (0, 0, getWidth(), getHeight());

        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (40.0f * s, juce::Font::bold));
        // The title is lifted 15 × s and the hint lowered 20 × s from the centre, so the two lines
        // do not overlap.
        g.drawText ("BYPASSED", juce::Rectangle<float> (0.0f, -15.0f * s, width, height), juce::Justification::centred, true);

        g.setFont (juce::Font (14.0f * s, juce::Font::plain));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
        g.drawText ("Click anywhere to activate", juce::Rectangle<float> (0.0f, 20.0f * s, width, height),
                    juce::Justification::centred, true);
    }

    // Only presses that reach the editor itself arrive here. A press on a child goes to that
    // child, except on the meter and help line, which pass presses through.
    void OrvidAudioProcessorEditor::mouseDown (const juce::MouseEvent&)
    {
        if (! bypassOverlay)
            return;

        // The same end state as toggleBypass switching off: flag, processor flag and overlay all
        // cleared.
        bypassOverlay = false;
        audioProcessor.bypassed.store (false);
        repaint();
    }

    void OrvidAudioProcessorEditor::toggleBypass()
    {
        bypassOverlay = ! bypassOverlay;
        // The processor's flag always mirrors the overlay; the top-bar meter stops moving while it
        // is set.
        audioProcessor.bypassed.store (bypassOverlay);
        repaint();
    }
} // namespace palvane::license
