// Renders every widget of the window at its base bounds over the background,
// twice (idle and busy), into build/widget-sheet.png, so the artwork can be
// looked at without a plug-in host. Run: EditorTests --gtest_filter=WidgetSheet.*

#include <gtest/gtest.h>

#include "ButtonLookAndFeels.h"
#include "ComboAlertLookAndFeels.h"
#include "EditorTestSupport.h"
#include "FilmStripComponent.h"
#include "IconButtons.h"
#include "KnobLookAndFeels.h"
#include "MeterComponent.h"
#include "PluginProcessor.h"

using namespace palvane::license;

namespace
{
    /** The window's widgets on a stand-in for the editor: background,
        caption and bottom bar painted as the editor paints them. */
    struct Board : public juce::Component
    {
        // Builds the nine knobs from parallel arrays that share one index, each with its own
        // look-and-feel, range and step, then places the needles, buttons, switches, combo box and
        // BYPASS; the 900 by 506 size is also the height of one row of the sheet.
        explicit Board (OrvidAudioProcessor& processor)
            : topBarMeter (processor)
        {
            // This order must match styles, knobBounds, ranges, steps and the idle and turned
            // values in show.
            juce::Slider* knobs[] { &mix, &input, &threshold, &ratio, &attack, &release, &makeup, &sideChainFilter, &lift };
            juce::LookAndFeel* styles[] { &mixStyle, &inputStyle, &thresholdStyle, &ratioStyle, &attackStyle,
                                          &releaseStyle, &makeupStyle, &sideChainFilterStyle, &liftStyle };
            const juce::Rectangle<int> knobBounds[] { { 84, 337, 60, 60 }, { 149, 337, 60, 60 }, { 242, 290, 117, 117 },
                                                      { 355, 290, 117, 117 }, { 475, 290, 117, 117 }, { 592, 290, 117, 117 },
                                                      { 710, 290, 117, 117 }, { 681, 182, 60, 60 }, { 756, 182, 60, 60 } };
            const juce::Range<double> ranges[] { { 0, 100 }, { -48, 24 }, { -10, 24 }, { 1, 4 }, { 1, 6 },
                                                 { 1, 6 }, { -48, 24 }, { 1, 5 }, { 1, 2 } };
            const double steps[] { 0.0001, 0.1, 0.001, 1, 1, 1, 0.1, 1, 0.0001 };

            for (size_t i = 0; i < 9; ++i)
            {
                knobs[i]->setSliderStyle (juce::Slider::RotaryVerticalDrag);
                knobs[i]->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
                knobs[i]->setRange (ranges[i], steps[i]);
                knobs[i]->setLookAndFeel (styles[i]);
                addAndMakeVisible (knobs[i]);
                knobs[i]->setBounds (knobBounds[i]);
            }

            // Both needles share one strip image, cut into 129 frames.
            auto needleStrip = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_18, BinaryData::temp_binary_data_18Size);
            for (auto* needle : { &needle1, &needle2 })
            {
                needle->stripImage = needleStrip;
                needle->numFrames = 129;
                addAndMakeVisible (needle);
            }
            needle1.setBounds (261, 162, 130, 56);
            needle2.setBounds (494, 162, 130, 56);

            addAndMakeVisible (heart);
            heart.setBounds (244, 22, 34, 32);

            juce::TextButton* presetButtons[] { &prev, &next, &save, &remove };
            // Four preset buttons at a 32-pixel pitch from x 514: 514, 546, 578 and 610.
            for (int i = 0; i < 4; ++i)
            {
                presetButtons[i]->setLookAndFeel (&presetStyle);
                addAndMakeVisible (presetButtons[i]);
                presetButtons[i]->setBounds (514 + 32 * i, 24, 28, 28);
            }

            for (auto* slot : { &a, &b })
            {
                slot->setLookAndFeel (&abStyle);
                addAndMakeVisible (slot);
            }
            a.setBounds (656, 24, 28, 28);
            b.setBounds (688, 24, 28, 28);

            addAndMakeVisible (undo);
            undo.setBounds (166, 24, 28, 28);
            addAndMakeVisible (redo);
            redo.setBounds (198, 24, 28, 28);
            addAndMakeVisible (logo);
            logo.setBounds (10, 20, 40, 36);
            addAndMakeVisible (topBarMeter);
            topBarMeter.setBounds (68, 20, 80, 36);

            // Each entry is a switch, the embedded image data and size for its strip, and its
            // bounds; the loop below decodes each strip from memory.
            const std::tuple<Retrotogglebutton*, const char*, int, juce::Rectangle<int>> switches[] {
                { &autoGain, BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size, { 424, 170, 74, 52 } },
                { &sideChain, BinaryData::temp_binary_data_8, BinaryData::temp_binary_data_8Size, { 713, 140, 62, 31 } },
                { &transX, BinaryData::temp_binary_data_13, BinaryData::temp_binary_data_13Size, { 82, 296, 52, 28 } },
            };
            for (auto& [button, data, size, bounds] : switches)
            {
                button->stripImage = juce::ImageCache::getFromMemory (data, size);
                addAndMakeVisible (button);
                button->setBounds (bounds);
            }

            // Item ids start at 1, so "off" is 1 and "4x" is 3, the id show selects when busy.
            oversampling.addItemList ({ "off", "2x", "4x", "8x" }, 1);
            oversampling.setLookAndFeel (&comboStyle);
            addAndMakeVisible (oversampling);
            oversampling.setBounds (762, 24, 60, 28);

            bypass.setButtonText ("BYPASS");
            // A transparent button colour and white off-text leave BYPASS's look to its
            // look-and-feel.
            bypass.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
            bypass.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
            bypass.setLookAndFeel (&bypassStyle);
            addAndMakeVisible (bypass);
            bypass.setBounds (700, 470, 120, 24);

            setSize (900, 506);
        }

        // Detaches every child from its look-and-feel before any member is destroyed, so no widget
        // points at a style during teardown.
        ~Board() override
        {
            for (auto* c : getChildren())
                c->setLookAndFeel (nullptr);
        }

        // Fills black, then draws the background into rows 78 to 466, which leaves the top and
        // bottom bands black; "OVX" is drawn just left of the combo box, which starts at x 762.
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            auto background = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_20, BinaryData::temp_binary_data_20Size);
            g.drawImage (background, 0, 78, 900, 388, 0, 0, 900, 388);
            // An alpha of 0xb2 is 178 out of 255, about 70 % white.
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
            g.setFont (juce::Font (11.0f).withExtraKerningFactor (0.1f));
            g.drawText ("OVX", 732, 24, 28, 28, juce::Justification::centred);
        }

        /** idle: defaults, switches off, no reduction; busy: knobs turned, switches on, 6 dB reduction. */
        void show (bool busy, std::atomic<float>& needleValue, OrvidAudioProcessor& processor)
        {
            // Both arrays follow the knob order; idle matches the parameter defaults that
            // WindowTest's double-click test checks.
            const double idle[] { 0, 0, -10, 1, 1, 1, 0, 1, 1 };
            const double turned[] { 100, 6, 12, 3, 3, 6, 4.5, 4, 1.6 };
            juce::Slider* knobs[] { &mix, &input, &threshold, &ratio, &attack, &release, &makeup, &sideChainFilter, &lift };

            for (size_t i = 0; i < 9; ++i)
                knobs[i]->setValue (busy ? turned[i] : idle[i], juce::dontSendNotification);

            for (auto* s : { &autoGain, &sideChain, &transX })
                s->setToggleState (busy, juce::dontSendNotification);

            // Converts 6 dB of reduction (busy) or none (idle) into the needle position that both
            // needles read.
            needleValue = busy ? OrvidAudioProcessor::needlePositionFor (-6.0f) : OrvidAudioProcessor::needlePositionFor (0.0f);
            heart.isFavorite = busy;
            undo.setEnabled (busy);
            redo.setEnabled (false);
            oversampling.setSelectedId (busy ? 3 : 1, juce::dontSendNotification);

            // Sets the processor's output levels, clears the meter's level and peak, then drives
            // four ticks by hand; clearing first keeps the busy row from inheriting the idle row's
            // meter state.
            processor.outputLevelL.value = busy ? 0.8f : 0.0f;
            processor.outputLevelR.value = busy ? 0.6f : 0.0f;
            topBarMeter.level[0] = topBarMeter.level[1] = topBarMeter.peak[0] = topBarMeter.peak[1] = 0.0f;
            for (int tick = 0; tick < 4; ++tick)
                topBarMeter.timerCallback();
        }

        // The styles are declared before the widgets, so they are destroyed after the widgets that
        // use them.
        CustomLookAndFeel mixStyle;
        CustomLookAndFeel2 inputStyle;
        CustomLookAndFeel3 thresholdStyle;
        CustomLookAndFeel4 ratioStyle;
        CustomLookAndFeel5 attackStyle;
        CustomLookAndFeel6 releaseStyle;
        CustomLookAndFeel7 makeupStyle;
        CustomLookAndFeel8 sideChainFilterStyle;
        CustomLookAndFeel9 liftStyle;
        PresetNavButtonLookAndFeel presetStyle;
        ABButtonLookAndFeel abStyle;
        BypassButtonLookAndFeel bypassStyle;
        OVXComboLookAndFeel comboStyle;

        juce::Slider mix, input, threshold, ratio, attack, release, makeup, sideChainFilter, lift;
        // The needles start without a value source; the test points both at one atomic before
        // rendering.
        FilmStripComponent needle1 { nullptr }, needle2 { nullptr };
        HeartFavButton heart;
        juce::TextButton prev { "<" }, next { ">" }, save { "+" }, remove { juce::String::fromUTF8 ("\xe2\x88\x92") };
        juce::TextButton a { "A" }, b { "B" };
        UndoIconButton undo;
        RedoIconButton redo;
        QwLogoButton logo;
        TopBarMeter topBarMeter;
        Retrotogglebutton autoGain { "AutoGain Button" }, sideChain { "sideChain Button" }, transX { "transX Button" };
        juce::ComboBox oversampling;
        juce::TextButton bypass;
    };
} // namespace

TEST (WidgetSheet, RendersEveryWidgetAtItsBaseSize)
{
    OrvidAudioProcessor processor;
    // Declared before the board, so it outlives the needles that keep a pointer to it.
    std::atomic<float> needleValue { 0.0f };
    Board board (processor);
    board.needle1.valueSource = board.needle2.valueSource = &needleValue;
    // Stopping the meter's timer leaves only the ticks in show to change the meter, so the render
    // does not depend on timing.
    board.topBarMeter.stopTimer();

    // Two rows of 506 pixels, idle above and busy below, 1012 pixels in total.
    auto sheet = EditorTestSupport::blankImage (900, 506 * 2);
    {
        juce::Graphics g (sheet);

        for (int busy = 0; busy < 2; ++busy)
        {
            board.show (busy == 1, needleValue, processor);
            // Restores the origin and clip after each row, so the second row's offset of 506 does
            // not add to the first row's.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin ({ 0, busy * 506 });
            g.reduceClipRegion (board.getLocalBounds());
            // Paints the board and its children straight into the image, without a desktop peer;
            // false keeps each component's alpha.
            board.paintEntireComponent (g, false);
        }
    }

    auto file = juce::File (HEXALON_BINARY_DIR).getChildFile ("widget-sheet.png");
    // Deleted first because JUCE's FileOutputStream appends to an existing file, which would leave
    // old bytes after a new image.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }

    // Reloads the written file to check that it decodes at the full two-row size.
    auto written = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (written.getWidth(), 900);
    EXPECT_EQ (written.getHeight(), 1012);
    std::cout << "widget sheet: " << file.getFullPathName() << std::endl;
}
