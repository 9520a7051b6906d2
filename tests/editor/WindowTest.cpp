// The plug-in window: size and its settings file, layout at a scale, knob
// defaults, switches at open, the bypass overlay, and opening and closing
// while audio runs. Presses go through the window's desktop peer, so JUCE's
// own hit-testing decides which component gets them.

#include "EditorTestSupport.h"
#include "MouseGestures.h"
#include "ParameterIDs.h"
#include "WindowTestSupport.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <typeinfo>
#include <vector>
#include <thread>

using namespace WindowTestSupport;
using namespace MouseGestures;

namespace
{
    float rawValue (OrvidAudioProcessor& processor, const char* id)
    {
        return processor.parameterState->getRawParameterValue (id)->load();
    }

    float brightness (juce::Colour c) { return (float) c.getRed() + (float) c.getGreen() + (float) c.getBlue(); }
} // namespace

//==============================================================================
struct StoredRatio
{
    const char* text; // null: no stored ratio
    int width, height;
};

void PrintTo (const StoredRatio& ratio, std::ostream* os)
{
    *os << (ratio.text != nullptr ? ratio.text : "none") << " -> " << ratio.width << " x " << ratio.height;
}

class WindowOpening : public WindowFixture,
                      public ::testing::WithParamInterface<StoredRatio>
{
};

TEST_P (WindowOpening, TakesItsSizeFromTheStoredRatio)
{
    if (GetParam().text != nullptr)
        storeSetting (palvane::license::EditorSettings::sizeRatioKey, GetParam().text);

    OpenWindow window (processor);
    ASSERT_NE (window.get(), nullptr);
    EXPECT_EQ (window->getWidth(), GetParam().width);
    EXPECT_EQ (window->getHeight(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P (Window, WindowOpening,
                          ::testing::Values (StoredRatio { nullptr, 900, 506 },
                                             StoredRatio { "0.5", 450, 253 },
                                             StoredRatio { "1.5", 1350, 759 },
                                             StoredRatio { "0.75", 675, 380 },
                                             StoredRatio { "1.6", 900, 506 },
                                             StoredRatio { "0.4", 900, 506 },
                                             StoredRatio { "big", 900, 506 },
                                             StoredRatio { "nan", 900, 506 },
                                             StoredRatio { "inf", 900, 506 },
                                             StoredRatio { "0.75px", 900, 506 }),
                          [] (const ::testing::TestParamInfo<StoredRatio>& ratio)
                          {
                              const juce::String text (ratio.param.text != nullptr ? ratio.param.text : "none");
                              return text.replaceCharacter ('.', '_').toStdString();
                          });

//==============================================================================
using Window = WindowFixture;

TEST_F (Window, TakesTheLargestAllowedSizeInsideWhatAHostOffers)
{
    OpenWindow window (processor);
    auto* limits = window->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 450);
    EXPECT_EQ (limits->getMinimumHeight(), 253);
    EXPECT_EQ (limits->getMaximumWidth(), 1350);
    EXPECT_EQ (limits->getMaximumHeight(), 759);
    EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), 900.0 / 506.0);

    const struct
    {
        int width, height;
        int expectedWidth, expectedHeight;
    } offers[] {
        { 1200, 700, 1200, 675 }, // JUCE's LV2 host
        { 1000, 300, 534, 300 },
        { 1000, 1000, 1000, 562 },
        { 901, 506, 900, 506 },
        { 3000, 1600, 1350, 759 }, // beyond the limits: the largest allowed
        { 100, 60, 450, 253 },     // below them: the smallest
        { 2000, 200, 450, 253 },
    };

    // The LV2 wrapper offers a size through the window's constrainer; the
    // VST3 wrapper sets it.
    for (const auto throughConstrainer : { true, false })
    {
        for (const auto& offer : offers)
        {
            if (throughConstrainer)
                window->setBoundsConstrained ({ 0, 0, offer.width, offer.height });
            else
                window->setSize (offer.width, offer.height);

            const auto trace = std::to_string (offer.width) + " x " + std::to_string (offer.height)
                             + (throughConstrainer ? " through the constrainer" : " set");
            EXPECT_EQ (window->getWidth(), offer.expectedWidth) << trace;
            EXPECT_EQ (window->getHeight(), offer.expectedHeight) << trace;
            EXPECT_EQ (window->getLocalArea (&window->bypassButton, window->bypassButton.getLocalBounds()).getRight(),
                       (int) std::ceil (820.0 * offer.expectedWidth / 900.0))
                << trace;
        }
    }
}

TEST_F (Window, CornerResizerFollowsTheDraggedCorner)
{
    OpenWindow window (processor);
    showOnDesktop (*window);

    // From the size left by the step before, a drag by (dx, dy).
    const struct
    {
        int dx, dy;
        int expectedWidth, expectedHeight;
    } drags[] {
        { 100, 0, 1000, 562 },   // sideways: the width leads
        { 0, 100, 1177, 662 },   // down: the height leads
        { -300, 20, 877, 493 },  // mostly in: the width leads
        { 900, 900, 1350, 759 }, // beyond the limit
        { -2000, -2000, 450, 253 },
    };

    for (const auto& d : drags)
    {
        const auto corner = juce::Point<float> ((float) window->getWidth() - 9.0f, (float) window->getHeight() - 9.0f);
        drag (*window, corner, corner.translated ((float) d.dx, (float) d.dy));
        EXPECT_EQ (window->getWidth(), d.expectedWidth) << d.dx << ", " << d.dy;
        EXPECT_EQ (window->getHeight(), d.expectedHeight) << d.dx << ", " << d.dy;
    }
}

TEST_F (Window, StoresItsRatioOnlyAfterOpeningAndLeavesItToTheDelayedSave)
{
    OpenWindow window (processor);
    auto* settings = palvane::license::EditorSettings::settingsObject (window->appProperties);
    ASSERT_NE (settings, nullptr);

    // The file writes itself 3 s after its last change; when the timer gets
    // to run is up to the machine, so only the delay asked for is checked,
    // and that the size is not written at once but arrives.
    EXPECT_EQ (window->appProperties.getStorageParameters().millisecondsBeforeSaving, 3000);

    // Opening wrote the file once (the test of whether it can be written), but no size.
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_FALSE (settings->containsKey ("sizeRatio"));
    EXPECT_FALSE (settingsOnDisk()->containsKey ("sizeRatio"));

    window->setSize (675, 380);
    EXPECT_EQ (settings->getValue ("sizeRatio"), "0.75");
    EXPECT_FALSE (settingsOnDisk()->containsKey ("sizeRatio"));

    EXPECT_TRUE (pumpUntil ([this] { return settingsOnDisk()->getValue ("sizeRatio") == "0.75"; }));

    window.close();

    OpenWindow next (processor);
    EXPECT_EQ (next->getWidth(), 675);
    EXPECT_EQ (next->getHeight(), 380);
}

TEST_F (Window, KeepsItsSettingsInOneXmlPropertiesFileWithOtherKeysIntact)
{
    namespace Settings = palvane::license::EditorSettings;

    const auto options = Settings::options();
    EXPECT_EQ (options.applicationName, "HexalonV3");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_TRUE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);

    // Outside the tests JUCE derives both places from the options, and the
    // environment has no say.
    ::setenv ("HEXALON_SETTINGS_FOLDER", settingsFolder.getFullPathName().toRawUTF8(), 1);
    Settings::useFolder ({});
    auto everyday = Settings::options();
    Settings::useFolder (settingsFolder);
    ::unsetenv ("HEXALON_SETTINGS_FOLDER");
    EXPECT_EQ (everyday.getDefaultFile(), juce::File ("/var/.HexalonV3/HexalonV3.settings"));
    everyday.commonToAllUsers = false;
    EXPECT_EQ (everyday.getDefaultFile(), juce::File ("~/.HexalonV3/HexalonV3.settings"));

    storeSetting ("tooltipsEnabled", "0");
    storeSetting ("somethingElse", "kept");
    {
        OpenWindow window (processor);
        window->setSize (675, 380);
    } // closing writes what the delayed save has not yet written

    const auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");

    juce::StringPairArray values;
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));

    EXPECT_EQ (values.size(), 3);
    EXPECT_EQ (values["sizeRatio"], "0.75");
    EXPECT_EQ (values["tooltipsEnabled"], "0");
    EXPECT_EQ (values["somethingElse"], "kept");
}

TEST (WindowInATestProcess, KeepsItsSettingsInTheTemporaryHome)
{
    // What every test that opens a window relies on: the test main's
    // temporary HOME holds both settings files, never /var or the real home.
    TempHome::settingsFolder().deleteRecursively();
    OrvidAudioProcessor processor;
    {
        OpenWindow window (processor);
        ASSERT_NE (window.get(), nullptr);
    }
    EXPECT_TRUE (TempHome::settingsFolder().getChildFile ("HexalonV3.settings").existsAsFile());
}

TEST_F (Window, ScalesEveryChildAsOnePictureButKeepsTheHelpLineFont)
{
    storeSetting (palvane::license::EditorSettings::sizeRatioKey, "0.5");
    OpenWindow window (processor);
    ASSERT_EQ (window->getWidth(), 450);

    auto& threshold = *window->knob3Slider;
    EXPECT_EQ (window->getLocalArea (&threshold, threshold.getLocalBounds().toFloat()),
               juce::Rectangle<float> (121.0f, 145.0f, 58.5f, 58.5f));
    EXPECT_EQ (window->getLocalArea (&window->bypassButton, window->bypassButton.getLocalBounds()),
               juce::Rectangle<int> (350, 235, 60, 12));

    EXPECT_EQ (window->tooltipLabel.getBounds(), juce::Rectangle<int> (54, 235, 300, 12));
    EXPECT_TRUE (window->tooltipLabel.getTransform().isIdentity());
    EXPECT_FLOAT_EQ (window->tooltipLabel.getFont().getHeight(), 14.0f);
}

TEST_F (Window, DoubleClickOrAltClickSetsEachKnobToItsDefault)
{
    OpenWindow window (processor);
    showOnDesktop (*window);

    const struct
    {
        const char* id;
        float defaultValue;
    } knobs[] { { ParameterIDs::mix, 0.0f }, { ParameterIDs::input, 0.0f }, { ParameterIDs::threshold, -10.0f },
                { ParameterIDs::ratio, 1.0f }, { ParameterIDs::attack, 1.0f }, { ParameterIDs::release, 1.0f },
                { ParameterIDs::makeup, 0.0f }, { ParameterIDs::sideChainFilter, 1.0f }, { ParameterIDs::lift, 1.0f } };

    const auto sliders = window->knobs();

    for (size_t i = 0; i < 9; ++i)
    {
        auto* parameter = processor.parameterState->getParameter (knobs[i].id);
        const auto centre = window->getLocalArea (sliders[i], sliders[i]->getLocalBounds().toFloat()).getCentre();

        for (const auto alt : { false, true })
        {
            parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.1f : 0.9f);
            ASSERT_GT (std::abs (rawValue (processor, knobs[i].id) - knobs[i].defaultValue), 0.01f) << knobs[i].id;

            if (alt)
                click (*window, centre, juce::ModifierKeys::altModifier);
            else
                doubleClick (*window, centre);

            EXPECT_NEAR (rawValue (processor, knobs[i].id), knobs[i].defaultValue, 1.0e-4f)
                << knobs[i].id << (alt ? " alt-click" : " double-click");
        }
    }
}

TEST_F (Window, NoTwoControlsTakePressesAtTheSamePoint)
{
    OpenWindow window (processor);
    ASSERT_EQ (window->getWidth(), 900);

    // Which control would take a press at each pixel, judged by each
    // control alone: its bounds, its own hit test, whether it takes clicks.
    std::vector<juce::Component*> owner ((size_t) (900 * 506), nullptr);
    std::map<std::string, int> shared;

    const auto describe = [] (const juce::Component* c)
    {
        const auto name = c->getName().isNotEmpty() ? c->getName() : c->getTitle();
        return (name.isNotEmpty() ? name : juce::String (typeid (*c).name())) + " " + c->getBounds().toString();
    };

    for (auto* control : window->getChildren())
    {
        bool takesClicks = false, childrenTakeClicks = false;
        control->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);

        if (! control->isVisible() || ! (takesClicks || childrenTakeClicks))
            continue;

        const auto area = window->getLocalArea (control, control->getLocalBounds()).getIntersection (window->getLocalBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto local = control->getLocalPoint (window.get(), juce::Point<int> (x, y));

                if (! control->hitTest (local.x, local.y))
                    continue;

                auto& first = owner[(size_t) (y * 900 + x)];

                if (first != nullptr)
                    ++shared[(describe (first) + " and " + describe (control)).toStdString()];
                else
                    first = control;
            }
        }
    }

    for (const auto& [pair, pixels] : shared)
        ADD_FAILURE() << pair << " share " << pixels << " pixels";

    // Where TRANS X's clickable area once reached into the MIX knob.
    window->setVisible (true);
    EXPECT_EQ (window->getComponentAt (100, 345), window->knob1Slider.get());
    EXPECT_EQ (window->getComponentAt (100, 310), &window->transXButton);
}

TEST_F (Window, SwitchesShowTheirOffFrameWhenOpenedOnDefaults)
{
    OpenWindow window (processor);

    const std::tuple<palvane::license::Retrotogglebutton*, const char*, const char*, int, int, int> switches[] {
        { &window->autoGainButton, ParameterIDs::autoGain, BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size, 37, 52 },
        { &window->sideChainButton, ParameterIDs::sideChain, BinaryData::temp_binary_data_8, BinaryData::temp_binary_data_8Size, 62, 31 },
        { &window->transXButton, ParameterIDs::transX, BinaryData::temp_binary_data_13, BinaryData::temp_binary_data_13Size, 52, 28 },
    };

    for (auto& [button, id, data, size, frameWidth, frameHeight] : switches)
    {
        EXPECT_EQ (rawValue (processor, id), 0.0f) << id;
        EXPECT_FALSE (button->getToggleState()) << id;

        const auto strip = EditorTestSupport::decode (data, size);
        EXPECT_EQ (EditorTestSupport::shownFrame (EditorTestSupport::render (*button), strip, frameWidth, frameHeight, 2, true), 0)
            << id;
    }
}

TEST_F (Window, BypassDarkensTheWindowUntilAPressOnItsFreeSurface)
{
    OpenWindow window (processor);
    showOnDesktop (*window);
    ASSERT_FALSE (window->bypassOverlay);

    const juce::Point<float> bypassButton { 760.0f, 482.0f };
    const juce::Point<int> probes[] { { 30, 200 }, { 300, 348 } }; // background, THRESHOLD knob
    const auto before = window->createComponentSnapshot (window->getLocalBounds());

    click (*window, bypassButton);
    EXPECT_TRUE (window->bypassOverlay);
    EXPECT_TRUE (processor.bypassed.load());

    const auto after = window->createComponentSnapshot (window->getLocalBounds());
    for (auto p : probes)
    {
        const auto lit = brightness (before.getPixelAt (p.x, p.y));
        ASSERT_GT (lit, 60.0f) << p.toString();
        EXPECT_NEAR (brightness (after.getPixelAt (p.x, p.y)), lit * 0.2f, 6.0f) << p.toString();
    }

    // Presses from the bypassed state: on a control they stay with it; on the
    // window's own surface, its displays included, or on BYPASS, they end
    // the bypass.
    const struct
    {
        const char* where;
        juce::Point<float> position;
        bool staysBypassed;
        juce::Button* toggles;
    } presses[] {
        { "THRESHOLD knob", { 300.0f, 348.0f }, true, nullptr },
        { "AUTO GAIN switch", { 440.0f, 190.0f }, true, &window->autoGainButton },
        { "TRANS X switch", { 100.0f, 310.0f }, true, &window->transXButton },
        { "top of the MIX knob, below TRANS X", { 100.0f, 345.0f }, true, nullptr },
        { "free surface", { 30.0f, 200.0f }, false, nullptr },
        { "left gain-reduction meter", { 326.0f, 190.0f }, false, nullptr },
        { "right gain-reduction meter", { 559.0f, 190.0f }, false, nullptr },
        { "top-bar meter", { 108.0f, 38.0f }, false, nullptr },
        { "help line over free surface", { 400.0f, 482.0f }, false, nullptr },
        { "BYPASS", bypassButton, false, nullptr },
        { "help line over BYPASS", { 704.0f, 482.0f }, false, nullptr },
    };

    for (const auto& press : presses)
    {
        if (! window->bypassOverlay)
            click (*window, bypassButton);

        ASSERT_TRUE (processor.bypassed.load());
        const auto wasOn = press.toggles != nullptr && press.toggles->getToggleState();

        click (*window, press.position);

        EXPECT_EQ (window->bypassOverlay, press.staysBypassed) << press.where;
        EXPECT_EQ (processor.bypassed.load(), press.staysBypassed) << press.where;

        if (press.toggles != nullptr)
        {
            EXPECT_NE (press.toggles->getToggleState(), wasOn) << press.where << " did not get the press";
        }
    }

    ASSERT_FALSE (processor.bypassed.load());
    click (*window, bypassButton);
    click (*window, bypassButton);
    EXPECT_FALSE (window->bypassOverlay);
    EXPECT_FALSE (processor.bypassed.load());

    // A window opened on a processor that is still bypassed shows it.
    click (*window, bypassButton);
    window.close();
    ASSERT_TRUE (processor.bypassed.load());

    OpenWindow reopened (processor);
    EXPECT_TRUE (reopened->bypassOverlay);
    showOnDesktop (*reopened);
    click (*reopened, { 30.0f, 200.0f });
    EXPECT_FALSE (processor.bypassed.load());
}

TEST_F (Window, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    constexpr int blockSize = 256;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        while (running.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);

            processor.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                if (! std::isfinite (buffer.getMagnitude (c, 0, blockSize)))
                    finite = false;

            ++blocks;
            std::this_thread::yield();
        }
    });

    for (int i = 0; i < 50; ++i)
    {
        OpenWindow window (processor);
        ASSERT_NE (window.get(), nullptr);

        // Every other window lives on the desktop, where it also paints and
        // shows a value bubble; some change size or bypass the audio before
        // they close.
        if (i % 2 == 1)
        {
            showOnDesktop (*window);

            if (i % 5 == 0)
                click (*window, { 760.0f, 482.0f });

            // INPUT's bubble fading in, or out, as the window closes.
            moveTo (*window, { 179.0f, 367.0f });

            if (i % 4 == 3)
                moveTo (*window, { 30.0f, 200.0f });

            // THRESHOLD held in the middle of a drag as the window closes.
            if (i % 6 == 1)
            {
                const auto knob = centreOf (*window, *window->knob3Slider);
                send (*window, knob, juce::ModifierKeys::leftButtonModifier, nextEventTime (1000));
                send (*window, knob.translated (0.0f, -30.0f), juce::ModifierKeys::leftButtonModifier, nextEventTime (20));
            }
        }

        if (i % 3 == 0)
            window->setBoundsConstrained ({ 0, 0, 450 + 30 * i, 1000 });

        // The other windows on the desktop close with the preset menu open,
        // some before its deferred steps have run.
        if (i % 2 == 1 && i % 6 != 1)
        {
            const auto* browser = window->presetSelector.get();
            click (*window, window->getLocalArea (browser, browser->getLocalBounds()).getCentre().toFloat());
            EXPECT_TRUE (browser->selector.isMenuShowing());

            if (i % 4 == 1)
                window.close();
        }

        pumpMessages (20);
        window.close();

        // The mouse is one for the whole process: let go of a held button
        // through a window of its own, so the next press is a press.
        if (i % 6 == 1)
        {
            juce::Component elsewhere;
            elsewhere.setBounds (0, 0, 10, 10);
            showOnDesktop (elsewhere);
            send (elsewhere, { 1.0f, 1.0f }, {}, nextEventTime (20));
        }
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }

    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 50);
    EXPECT_TRUE (finite.load());
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

//==============================================================================
// Last, as it opens and closes eighteen hundred windows.
using WindowReopening = WindowFixture;

TEST_F (WindowReopening, AtExactlyTheSizeItWasClosedAtForEveryAllowedWidth)
{
    for (int width = 450; width <= 1350; ++width)
    {
        const auto height = palvane::license::WindowSizeConstrainer::heightFor (width);
        {
            OpenWindow window (processor);
            window->setSize (width, height);
            ASSERT_EQ (window->getWidth(), width);
            ASSERT_EQ (window->getHeight(), height);
        }

        OpenWindow reopened (processor);
        ASSERT_EQ (reopened->getWidth(), width);
        ASSERT_EQ (reopened->getHeight(), height);
    }
}
