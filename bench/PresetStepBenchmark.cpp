// Time of one ">" (next preset) click on the preset bar as the window runs
// it, with the browser's poll that follows, for a preset folder holding
// 1,000 and 10,000 presets side by side. The folder lives in a temporary
// home folder; every preset is a real file written by the preset manager.

#include <benchmark/benchmark.h>

#include "IconButtons.h"
#include "PluginProcessor.h"
#include "PresetBarActions.h"
#include "PresetBox.h"
#include "PresetSelectorWrapper.h"
#include "StateHistory.h"
#include "TempHomeFolder.h"

#include <memory>

namespace
{
    /** The preset folder holding Default and count presets of its own. */
    void fillPresetFolder (ProcessorPresetManager& manager, int count)
    {
        const auto& root = manager.presetRoot;
        const auto wanted = count + 1;

        if (root.getNumberOfChildFiles (juce::File::findFiles, "*" + manager.presetExtension) == wanted)
            return;

        root.deleteRecursively();
        root.createDirectory();
        manager.savePresetInternal (root.getChildFile ("Default" + manager.presetExtension));

        for (int i = 0; i < count; ++i)
            manager.savePresetInternal (root.getChildFile (juce::String::formatted ("Preset %05d", i) + manager.presetExtension));
    }

    void presetStepBenchmark (benchmark::State& state)
    {
        auto processor = std::make_unique<OrvidAudioProcessor>();
        auto& manager = *processor->presetManager;
        fillPresetFolder (manager, (int) state.range (0));

        // The window's parts that a step touches; none is on screen.
        juce::Component window;
        ModernPresetSelectorWrapper browser (&manager);
        palvane::license::HeartFavButton heart;
        juce::LookAndFeel_V4 dialogStyle;
        palvane::license::StateHistory history (*processor);
        palvane::license::PresetBarActions actions (window, manager, browser, heart, dialogStyle, history);

        // The click, then the browser's next poll, which sees the new name.
        for (auto _ : state)
        {
            actions.step (1);
            browser.timerCallback();
        }

        state.SetLabel (juce::String (state.range (0)).toStdString() + " presets");
    }
} // namespace

BENCHMARK (presetStepBenchmark)
    ->ArgName ("presets")
    ->Arg (1000)
    ->Arg (10000)
    ->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // Never the user's own preset folder: HOME and the XDG folders point at
    // a temporary folder, removed at exit.
    TempHomeFolder::install();

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
