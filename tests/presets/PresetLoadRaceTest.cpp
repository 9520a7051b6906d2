// A host saves or restores its project on its own thread while the user
// loads presets and the window shows the current one.

#include "PresetFixtures.h"

#include "IconButtons.h"
#include "ParameterIDs.h"
#include "PresetBarActions.h"
#include "PresetSelectorWrapper.h"
#include "StateBlob.h"
#include "StateHistory.h"

#include <atomic>
#include <map>
#include <thread>

using namespace PresetFixtures;

namespace
{
    /** Parameter values by id, as a state tree holds them. */
    std::map<juce::String, float> valuesIn (const juce::ValueTree& tree)
    {
        std::map<juce::String, float> values;

        for (const auto& child : tree)
            if (child.hasType ("PARAM"))
                values[child["id"].toString()] = (float) child["value"];

        return values;
    }
} // namespace

using PresetLoadRaceTest = CleanHome;

TEST_F (PresetLoadRaceTest, aHostSavingDuringLoadsAlwaysGetsOneWholePreset)
{
    OrvidAudioProcessor processor;
    auto& presets = *processor.presetManager;
    const auto folder = presets.presetRoot.getChildFile ("User");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    // Two presets that differ in every parameter; one is a state blob.
    std::map<juce::String, std::map<juce::String, float>> expected;
    std::vector<juce::File> files;

    for (int k = 0; k < 2; ++k)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (k == 0 ? 0.2f : 0.9f);

        const auto name = juce::String (k == 0 ? "Soft" : "Hard");
        const auto file = folder.getChildFile (name + ".rcp");
        ASSERT_TRUE (presets.savePresetInternal (file));
        expected[name] = valuesIn (processor.parameterState->copyState());
        files.push_back (file);
    }

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto blobFile = folder.getChildFile ("HardBlob.rcp");
    ASSERT_TRUE (blobFile.replaceWithData (blob.getData(), blob.getSize()));
    files.push_back (blobFile);

    std::atomic<bool> loading { true };
    std::atomic<int> saves { 0 };
    std::vector<juce::MemoryBlock> saved;

    std::thread host ([&]
    {
        while (loading)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);

            if (saved.size() < 20000)
                saved.push_back (std::move (state));

            ++saves;
        }
    });

    // 1500 loads, and more while the host has hardly had a turn on a busy machine.
    for (int i = 0; i < 1500 || (saves.load() <= 10 && i < 150000); ++i)
    {
        const auto& file = files[(size_t) i % files.size()];
        EXPECT_TRUE (presets.loadPreset (file));

        // Saving a preset over itself renames the live state too.
        if (&file == &files[1])
        {
            EXPECT_TRUE (presets.savePresetInternal (file));
        }
    }

    loading = false;
    host.join();

    ASSERT_GT (saved.size(), 10u);

    for (size_t i = 0; i < saved.size(); ++i)
    {
        const auto tree = StateBlob::read (saved[i].getData(), saved[i].getSize());
        ASSERT_TRUE (tree.isValid()) << "save " << i;

        const auto name = tree[StateIDs::currentPreset].toString();
        ASSERT_EQ (expected.count (name), 1u) << "save " << i << " names \"" << name << "\"";
        ASSERT_EQ (valuesIn (tree), expected[name]) << "save " << i << " of " << name;
    }
}

TEST_F (PresetLoadRaceTest, aHostRestoringOnItsOwnThreadLeavesThePresetBarsReadsWhole)
{
    OrvidAudioProcessor processor;
    auto& presets = *processor.presetManager;
    const auto folder = presets.presetRoot.getChildFile ("User");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    // Two project states that name different presets, both files present.
    std::vector<juce::MemoryBlock> projects;

    for (const auto* name : { "Soft", "Hard" })
    {
        processor.parameterState->getParameter (ParameterIDs::input)->setValueNotifyingHost (projects.empty() ? 0.2f : 0.8f);
        ASSERT_TRUE (presets.savePresetInternal (folder.getChildFile (juce::String (name) + ".rcp")));
        processor.getStateInformation (projects.emplace_back());
    }

    // What the window's preset bar is made of, without the window.
    ModernPresetSelectorWrapper browser (&presets);
    palvane::license::HeartFavButton heart;
    juce::LookAndFeel_V4 dialogStyle;
    palvane::license::StateHistory history (processor);
    juce::Component window;
    palvane::license::PresetBarActions bar (window, presets, browser, heart, dialogStyle, history);
    ASSERT_TRUE (presets.favoritesManager->toggleFavorite (folder.getChildFile ("Hard.rcp")));

    std::atomic<bool> showing { true };
    std::atomic<int> restores { 0 };

    std::thread host ([&]
    {
        for (size_t i = 0; showing; ++i)
        {
            const auto& project = projects[i % projects.size()];
            processor.setStateInformation (project.getData(), (int) project.getSize());
            ++restores;
        }
    });

    // What the window does on its timer and its "<" and ">" buttons, for a
    // while and more while the host has hardly had a turn.
    for (int i = 0; i < 300 || (restores.load() <= 10 && i < 30000); ++i)
    {
        browser.timerCallback();
        bar.updateHeartButton();
        bar.step (i % 3 == 0 ? -1 : 1);

        const auto shown = browser.displayedName();
        EXPECT_TRUE (shown == "Soft" || shown == "Hard" || shown == "Default") << shown;
    }

    showing = false;
    host.join();
    EXPECT_GT (restores.load(), 10);
}
