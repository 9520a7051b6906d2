#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

#include "InputHistory.h"
#include "BypassDelay.h"
#include "PeakFollower.h"
#include "PresetBox.h"
#include "StereoBiquad.h"
#include "Vca.h"

//==============================================================================
/** The plug-in: thirteen parameters, the compressor chain, host state and the
    values the editor displays. Its members are public; the editor and the
    preset classes use them directly.
*/
class OrvidAudioProcessor : public juce::AudioProcessor
{
public:
    /** A level published for the editor: the engine writes only value, a
        linear amplitude; aux stays 0. Each word is written by the audio
        thread and read by the editor without a lock. */
    struct Level
    {
        std::atomic<float> aux { 0.0f };
        std::atomic<float> value { 0.0f };
    };

    OrvidAudioProcessor();
    ~OrvidAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    /** A host's own bypass, treated like BYPASS in the window: the audio is
        delayed by the reported latency and nothing else changes. */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** Writes the state tree in JUCE's binary stream format, replacing the
        block's content. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Restores a blob written by getStateInformation; bytes that are not one
        complete value tree are ignored. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** A copy of the whole state: the parameters and the preset properties,
        every parameter value finite and within its range. It is taken under
        the lock that replaceWholeState holds. Host state and preset files
        store this. */
    juce::ValueTree copyWholeState();

    /** Replaces the whole state with the tree, under the lock that
        copyWholeState holds, so that a host saving its project on another
        thread never sees a state half replaced.

        Every parameter takes the value of its "PARAM" child; a child without
        a value, or with NaN, gives the default, a value outside the range
        (an infinity too) the nearer end, and a parameter without a child
        keeps its value. Host restore, preset load and the editor's undo and
        A/B all come through here.
    */
    void replaceWholeState (const juce::ValueTree& newState);

    /** Names the current preset (empty for none) and clears its modified
        flag on the live tree, both in one step under the lock the two above
        hold, leaving every parameter as it is. */
    void setCurrentPresetName (const juce::String& name);

    /** The current preset's name and modified flag as the live tree holds
        them, read under the lock the three above hold: a host may restore
        its project on its own thread while the window shows them. Never
        from the audio thread. */
    struct PresetProperties
    {
        juce::String name;
        bool modified = false;
    };

    PresetProperties currentPresetProperties() const;

    /** Where the gain-reduction needle settles (0 to 1) for a steady gain
        change in dB (0 or negative). */
    static float needlePositionFor (float gainChangeDb);

    /** The thirteen host parameters, in host order. */
    juce::AudioProcessorValueTreeState::ParameterLayout generateLayout();

    //==============================================================================
    /** Starts, and after releaseResources starts again, at rest (no
        reduction): 0 would be the far end of the needle's scale. */
    std::atomic<float> needleValue { needlePositionFor (0.0f) };
    std::atomic<bool> bypassed { false };
    Level outputLevelL, outputLevelR;

    QwCompEngine::Compressor::Vca<float> compressor;

    juce::StringArray oversamplingChoices;

    /** The Lift bells of both channels: one design, two memories. */
    StereoBiquad liftFilters;
    juce::dsp::IIR::Filter<float> sideChainFilterL;

    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterState;
    std::unique_ptr<ProcessorPresetManager> presetManager;

    juce::AudioBuffer<float> dryBuffer, sideChainBuffer;

    int lastOversamplingIndex = -1;

    static constexpr int numOversamplingFactors = 3;
    std::array<std::unique_ptr<juce::dsp::Oversampling<float>>, numOversamplingFactors> oversamplers,
        sideChainOversamplers, dryOversamplers;

    std::unique_ptr<PeakFollower> outputFollowerL, outputFollowerR;

    juce::dsp::Gain<float> inputGain, makeupGain, dryGain, wetGain;

    std::atomic<float>* knob2Value = nullptr;
    std::atomic<float>* knob7Value = nullptr;
    std::atomic<float>* knob3Value = nullptr;
    std::atomic<float>* knob1Value = nullptr;
    std::atomic<float>* knob4Value = nullptr;
    std::atomic<float>* knob5Value = nullptr;
    std::atomic<float>* knob6Value = nullptr;
    std::atomic<float>* knob8Value = nullptr;
    std::atomic<float>* knob9Value = nullptr;
    std::atomic<float>* osValue = nullptr;
    std::atomic<float>* autoGainValue = nullptr;
    std::atomic<float>* sideChainValue = nullptr;
    std::atomic<float>* transXValue = nullptr;

private:
    // Held around every write of the live tree and every read of it that a
    // restore on another thread could meet (the window's too), on top of the
    // parameter state's own lock, which does not cover the tree's properties.
    // The audio thread never takes it.
    juce::CriticalSection wholeStateLock;

    /** Clears the output channels that have no input channel. */
    void clearUnusedOutputChannels (juce::AudioBuffer<float>& buffer) noexcept;

    /** Runs the whole chain on a block no longer than the prepared size. */
    void processChunk (juce::AudioBuffer<float>& buffer);

    /** Latency report and compressor rate for an oversampling index 0 to 3. */
    void applyOversamplingIndex (int index);

    /** Applies the oversampling index when it differs from the last one
        applied. Every block runs it, bypassed or not. */
    void followOversamplingChoice (int index);

    /** Computes the side-chain and Lift bell coefficients into the filters'
        existing coefficient storage, so the audio thread never allocates. */
    void updateFilterCoefficients (int sideChainPosition, float liftGain);

    /** Brings the side chain's bell and oversampler up to date when the side
        chain comes on, from the input it missed while it was off. */
    void catchUpSideChain (int oversamplingIndex);

    /** The raw parameter values as the audio path uses them, each in its
        own range; switches are 0 for off. */
    struct RawParameterValues
    {
        float mix = 0.0f, input = 0.0f, threshold = 0.0f, ratio = 0.0f, attack = 0.0f, release = 0.0f,
              makeup = 0.0f, sideChainFilter = 0.0f, lift = 0.0f, oversampling = 0.0f,
              autoGain = 0.0f, sideChain = 0.0f, transX = 0.0f;
    };

    /** Reads the thirteen raw values once; a value that is not finite is
        ignored and the last finite one read from that parameter kept. */
    RawParameterValues readRawParameterValues() noexcept;

    /** Gives every parameter a "PARAM" child holding a legal value: a child
        without a value or with NaN gets the default, a value outside the
        range (an infinity too) the nearer end, a missing child the
        parameter's current value. The parameter state would otherwise attach
        a parameter to a child without a value, so that saves lose it. */
    void completeParameterChildren (juce::ValueTree& tree);

    /** The value a parameter takes for a stored value: NaN gives the
        default, anything else is limited to the range. */
    static double legalValueOf (const juce::RangedAudioParameter& parameter, double value);

    /** Brings back finite state after non-finite or overflowing samples. */
    void recoverFromNonFiniteSamples (juce::AudioBuffer<float>& buffer);

    void publishOutputLevels (const juce::AudioBuffer<float>& buffer);
    void updateNeedle();

    RawParameterValues lastFiniteValues;
    BypassDelay bypassDelay;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
    int preparedChannels = 0;

    // Whether the dry path and the side chain ran in the last block; they are
    // skipped while they cannot be heard.
    bool dryPathRunning = false;
    bool sideChainRunning = false;

    // Channel 0 of the input while the side chain is off.
    InputHistory sideChainHistory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvidAudioProcessor)
};
