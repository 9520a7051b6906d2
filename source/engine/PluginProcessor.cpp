#include "PluginProcessor.h"

#include "ParameterIDs.h"
#include "PluginEditor.h"
#include "StateBlob.h"
#include "TransX.h"

namespace
{
    /** One row of the SC HPF selector: the side-chain bell, the Lift bell and
        the side-chain level. */
    struct SideChainSetting
    {
        float sideChainFrequency, sideChainQ, liftFrequency, liftQ, sideChainGain;
    };

    constexpr SideChainSetting sideChainSettings[] = {
        { 30.0f, 0.1f, 40.0f, 0.1f, 3.0f },
        { 60.0f, 0.3f, 60.0f, 0.3f, 0.5f },
        { 105.0f, 0.5f, 80.0f, 0.3f, 0.2f },
        { 125.0f, 0.7f, 100.0f, 0.5f, 0.2f },
        { 185.0f, 1.0f, 150.0f, 1.0f, 0.1f },
    };

    /** Any position outside the table. */
    constexpr SideChainSetting fallbackSideChainSetting { 40.0f, 0.1f, 40.0f, 0.1f, 0.0f };

    const SideChainSetting& sideChainSettingFor (int position) noexcept
    {
        if (position >= 1 && position <= 5)
            return sideChainSettings[position - 1];

        return fallbackSideChainSetting;
    }

    /** Exact position of a stepped parameter, or 0 when it is not a whole
        number within 1 .. count. */
    int steppedPosition (float rawValue, int count) noexcept
    {
        for (int position = 1; position <= count; ++position)
            if (rawValue == (float) position)
                return position;

        return 0;
    }

    constexpr float ratioTable[] = { 2.0f, 4.0f, 10.0f, 100.0f };
    constexpr float attackTableMs[] = { 0.1f, 0.3f, 1.0f, 3.0f, 10.0f, 30.0f };
    constexpr float releaseTableMs[] = { 100.0f, 300.0f, 600.0f, 1200.0f, 2400.0f };

    constexpr float sideChainBellGain = 1.9952623f; // +6 dB
    constexpr float sideChainThresholdOffsetDb = 10.0f;
    constexpr float coreOutputGain = 1.12201846f; // +1 dB
    constexpr double gainRampSeconds = 0.02;

    // How much input the side chain keeps while it is off: its slowest bell
    // (30 Hz, Q 0.1) forgets all but 2e-4 of older input in that time. Its
    // oversampler forgets much faster.
    constexpr double sideChainHistorySeconds = 0.5;
    constexpr int oversamplerReplaySamples = 2048;

    /** Compresses n frames in place, then saturates them when TRANS X is on;
        right is null for a mono processor. The side-chain samples are scaled
        in place: they are not needed afterwards. */
    void compressFrames (QwCompEngine::Compressor::Vca<float>& compressor,
                         float* left, float* right, float* sideChain, int numFrames,
                         float sideChainGain, bool transXOn) noexcept
    {
        // The compressor reads the side chain only while it listens to it.
        if (compressor.getState().sideChain)
            juce::FloatVectorOperations::multiply (sideChain, sideChainGain, numFrames);

        compressor.processBlock (left, right, sideChain, numFrames);

        if (transXOn)
        {
            for (int i = 0; i < numFrames; ++i)
                left[i] = transXSaturate (left[i]);

            if (right != nullptr)
                for (int i = 0; i < numFrames; ++i)
                    right[i] = transXSaturate (right[i]);
        }
    }

    /** Runs a filter over one channel with JUCE's block loop: the same
        arithmetic as processSample per sample, with the state kept in
        registers. It flushes states below 1e-8 (-160 dB) at the block end. */
    void filterInPlace (juce::dsp::IIR::Filter<float>& filter, float* samples, int numSamples) noexcept
    {
        float* channels[] = { samples };
        juce::dsp::AudioBlock<float> block (channels, 1, (size_t) numSamples);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    /** A gain stage over a block: nothing at exactly unity, one vector
        multiply while it holds still, JUCE's per-sample ramp only while it
        glides. The result is the same as the stage's own process. */
    void applyGain (juce::dsp::Gain<float>& gain, juce::dsp::AudioBlock<float>& block) noexcept
    {
        if (gain.isSmoothing())
        {
            gain.process (juce::dsp::ProcessContextReplacing<float> (block));
            return;
        }

        if (const auto g = gain.getGainLinear(); g != 1.0f)
            block.multiplyBy (g);
    }

    /** False while a gain stage holds exactly 0 and is not gliding: whatever
        it scales cannot be heard. */
    bool isHeard (const juce::dsp::Gain<float>& gain) noexcept
    {
        return gain.isSmoothing() || gain.getGainLinear() != 0.0f;
    }

    bool allFinite (const juce::AudioBuffer<float>& buffer) noexcept
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto* data = buffer.getReadPointer (channel);
            float accumulated = 0.0f;

            // x * 0 is 0 for every finite x and NaN otherwise.
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                accumulated += data[i] * 0.0f;

            if (accumulated != 0.0f)
                return false;
        }

        return true;
    }
} // namespace

//==============================================================================
OrvidAudioProcessor::OrvidAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      oversamplingChoices ({ "off", "2x", "4x", "8x" })
{
    parameterState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, nullptr, StateIDs::treeType, generateLayout());
    presetManager = std::make_unique<ProcessorPresetManager> (*this, *parameterState);

    auto& state = *parameterState;
    knob2Value = state.getRawParameterValue (ParameterIDs::input);
    knob7Value = state.getRawParameterValue (ParameterIDs::makeup);
    knob1Value = state.getRawParameterValue (ParameterIDs::mix);
    autoGainValue = state.getRawParameterValue (ParameterIDs::autoGain);
    sideChainValue = state.getRawParameterValue (ParameterIDs::sideChain);
    transXValue = state.getRawParameterValue (ParameterIDs::transX);
    osValue = state.getRawParameterValue (ParameterIDs::oversampling);
    knob5Value = state.getRawParameterValue (ParameterIDs::attack);
    knob4Value = state.getRawParameterValue (ParameterIDs::ratio);
    knob6Value = state.getRawParameterValue (ParameterIDs::release);
    knob8Value = state.getRawParameterValue (ParameterIDs::sideChainFilter);
    knob3Value = state.getRawParameterValue (ParameterIDs::threshold);
    knob9Value = state.getRawParameterValue (ParameterIDs::lift);

    // The defaults are the first finite values.
    readRawParameterValues();
}

OrvidAudioProcessor::~OrvidAudioProcessor() = default;

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout OrvidAudioProcessor::generateLayout()
{
    using namespace juce;
    AudioProcessorValueTreeState::ParameterLayout layout;

    auto addFloat = [&layout] (const char* id, const char* name, float start, float end, float interval, float skew, float defaultValue)
    {
        layout.add (std::make_unique<AudioParameterFloat> (ParameterID { id, 0 }, name,
                                                           NormalisableRange<float> (start, end, interval, skew, false),
                                                           defaultValue,
                                                           AudioParameterFloatAttributes().withLabel (name)));
    };

    auto addSwitch = [&layout] (const char* id, const char* name)
    {
        layout.add (std::make_unique<AudioParameterBool> (ParameterID { id, 0 }, name, false,
                                                          AudioParameterBoolAttributes().withLabel (name)));
    };

    addFloat (ParameterIDs::mix, "Wet/Dry %", 0.0f, 100.0f, 0.0001f, 1.0f, 0.0f);
    addFloat (ParameterIDs::input, "Input Gain dB", -48.0f, 24.0f, 0.1f, 1.8f, 0.0f);
    addFloat (ParameterIDs::threshold, "Threshold dB", -10.0f, 24.0f, 0.001f, 1.0f, -10.0f);
    addFloat (ParameterIDs::ratio, "Ratio", 1.0f, 4.0f, 1.0f, 1.0f, 1.0f);
    addFloat (ParameterIDs::attack, "Attack", 1.0f, 6.0f, 1.0f, 1.0f, 1.0f);
    addFloat (ParameterIDs::release, "Release", 1.0f, 6.0f, 1.0f, 1.0f, 1.0f);
    addFloat (ParameterIDs::makeup, "Makeup Gain dB", -48.0f, 24.0f, 0.1f, 1.8f, 0.0f);
    addFloat (ParameterIDs::sideChainFilter, "Sidechain HPF", 1.0f, 5.0f, 1.0f, 1.0f, 1.0f);
    addFloat (ParameterIDs::lift, "Lift EQ", 1.0f, 2.0f, 0.0001f, 1.0f, 1.0f);
    addSwitch (ParameterIDs::autoGain, "Auto Gain");
    addSwitch (ParameterIDs::sideChain, "Sidechain");
    addSwitch (ParameterIDs::transX, "TransX Power");

    layout.add (std::make_unique<AudioParameterChoice> (ParameterID { ParameterIDs::oversampling, 0 }, "OverSampling",
                                                        oversamplingChoices, 0,
                                                        AudioParameterChoiceAttributes().withLabel ("Oversampling Factor")));
    return layout;
}

//==============================================================================
const juce::String OrvidAudioProcessor::getName() const { return "HexalonV3"; }
double OrvidAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool OrvidAudioProcessor::acceptsMidi() const { return false; }
bool OrvidAudioProcessor::producesMidi() const { return false; }
bool OrvidAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* OrvidAudioProcessor::createEditor()
{
    return new palvane::license::OrvidAudioProcessorEditor (*this);
}

bool OrvidAudioProcessor::hasEditor() const { return true; }

int OrvidAudioProcessor::getNumPrograms() { return 1; }
int OrvidAudioProcessor::getCurrentProgram() { return 0; }
void OrvidAudioProcessor::setCurrentProgram (int) {}
const juce::String OrvidAudioProcessor::getProgramName (int) { return {}; }
void OrvidAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void OrvidAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateBlob::write (copyWholeState(), destData);
}

void OrvidAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 0)
        return;

    auto tree = StateBlob::read (data, (size_t) sizeInBytes);

    if (! tree.isValid())
        return;

    replaceWholeState (tree);

    // The project's preset name says nothing about which file the window
    // last loaded; counted after the change, so a load racing with this
    // one is forgotten too.
    if (presetManager != nullptr)
        presetManager->forgetRememberedFile();
}

juce::ValueTree OrvidAudioProcessor::copyWholeState()
{
    // The parameter state copies under its lock: the message thread may be
    // writing parameter values into the live tree, or replacing it.
    juce::ValueTree copy;
    {
        const juce::ScopedLock lock (wholeStateLock);
        copy = parameterState->copyState();
    }
    completeParameterChildren (copy);
    return copy;
}

void OrvidAudioProcessor::replaceWholeState (const juce::ValueTree& newState)
{
    // Everything is prepared on a copy; the live tree changes in one step
    // under the lock that copyWholeState and setCurrentPresetName take too,
    // so neither sees a tree half replaced.
    auto complete = newState.createCopy();
    completeParameterChildren (complete);

    const juce::ScopedLock lock (wholeStateLock);
    parameterState->replaceState (complete);
}

void OrvidAudioProcessor::setCurrentPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (wholeStateLock);
    parameterState->state.setProperty (StateIDs::currentPreset, name, nullptr);
    parameterState->state.setProperty (StateIDs::presetModified, false, nullptr);
}

OrvidAudioProcessor::PresetProperties OrvidAudioProcessor::currentPresetProperties() const
{
    const juce::ScopedLock lock (wholeStateLock);
    const auto& state = parameterState->state;
    return { state[StateIDs::currentPreset].toString(), (bool) state[StateIDs::presetModified] };
}

void OrvidAudioProcessor::completeParameterChildren (juce::ValueTree& tree)
{
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        const auto& id = ranged->paramID;
        bool found = false;

        for (auto child : tree)
        {
            if (! (child.hasType (StateIDs::parameterType) && child[StateIDs::parameterId].toString() == id))
                continue;

            found = true;
            const auto* stored = child.getPropertyPointer (StateIDs::parameterValue);
            const auto value = stored != nullptr ? (double) *stored : std::numeric_limits<double>::quiet_NaN();

            // A value already legal stays exactly as it was written.
            if (const auto legal = legalValueOf (*ranged, value); stored == nullptr || legal != value)
                child.setProperty (StateIDs::parameterValue, legal, nullptr);
        }

        if (! found)
        {
            juce::ValueTree child (StateIDs::parameterType);
            child.setProperty (StateIDs::parameterId, id, nullptr);
            child.setProperty (StateIDs::parameterValue, legalValueOf (*ranged, parameterState->getRawParameterValue (id)->load()), nullptr);
            tree.appendChild (child, nullptr);
        }
    }
}

double OrvidAudioProcessor::legalValueOf (const juce::RangedAudioParameter& parameter, double value)
{
    if (std::isnan (value))
        return parameter.convertFrom0to1 (parameter.getDefaultValue());

    const auto& range = parameter.getNormalisableRange();
    return juce::jlimit ((double) range.start, (double) range.end, value);
}

bool OrvidAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void OrvidAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    maximumBlockSize = juce::jmax (1, maximumBlockSize);

    // The rate given here counts: a wrapper may call this before it sets the
    // rate that getSampleRate() reports.
    preparedSampleRate = sampleRate;
    const auto raw = readRawParameterValues();
    const auto os = (int) raw.oversampling;
    lastOversamplingIndex = os;

    preparedChannels = juce::jmax (1, getTotalNumOutputChannels());
    const auto copyChannels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels(), 1);

    for (auto* group : { &oversamplers, &sideChainOversamplers, &dryOversamplers })
    {
        for (int k = 0; k < numOversamplingFactors; ++k)
        {
            auto& slot = (*group)[(size_t) k];
            slot = std::make_unique<juce::dsp::Oversampling<float>> ((size_t) preparedChannels, (size_t) (k + 1),
                                                                     juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                                                     true, false);
            slot->initProcessing ((size_t) maximumBlockSize * ((size_t) 1 << (k + 1)));
        }
    }

    preparedBlockSize = maximumBlockSize;

    // Bypassed audio is delayed by the reported latency, at most the longest
    // of the oversamplers'.
    int longestLatency = 0;

    for (auto& oversampler : oversamplers)
        longestLatency = juce::jmax (longestLatency, (int) oversampler->getLatencyInSamples());

    bypassDelay.prepare (copyChannels, longestLatency);

    if (os >= 0 && os <= 3)
        applyOversamplingIndex (os);

    // Bell coefficients now, so that the side-chain bell sizes its state here
    // rather than on the audio thread.
    updateFilterCoefficients (steppedPosition (raw.sideChainFilter, 5), raw.lift);

    liftFilters.reset();

    compressor.setSideChain (false);
    compressor.setRatio (2.0f);
    compressor.setAttack (0.1f);
    compressor.setRelease (100.0f);
    compressor.setOutputGain (coreOutputGain);

    sideChainFilterL.reset();

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, (juce::uint32) copyChannels };

    for (auto* gain : { &inputGain, &makeupGain, &dryGain, &wetGain })
    {
        gain->prepare (spec);
        gain->setRampDurationSeconds (gainRampSeconds);
    }

    dryBuffer.setSize (copyChannels, maximumBlockSize, false, false, true);
    sideChainBuffer.setSize (copyChannels, maximumBlockSize, false, false, true);
    sideChainHistory.prepare ((int) (sideChainHistorySeconds * sampleRate));
    dryPathRunning = false;
    sideChainRunning = false;

    if (outputFollowerL == nullptr)
    {
        outputFollowerL = std::make_unique<PeakFollower>();
        outputFollowerR = std::make_unique<PeakFollower>();
    }

    outputFollowerL->prepare ((float) sampleRate);
    outputFollowerR->prepare ((float) sampleRate);
}

OrvidAudioProcessor::RawParameterValues OrvidAudioProcessor::readRawParameterValues() noexcept
{
    // A host may automate NaN. It must not reach the compressor's glides or
    // gain stages, and a NaN cast to an int is undefined.
    auto keepFinite = [] (const std::atomic<float>* raw, float& lastFinite)
    {
        if (const auto value = raw->load(); std::isfinite (value))
            lastFinite = value;
    };

    auto& v = lastFiniteValues;
    keepFinite (knob1Value, v.mix);
    keepFinite (knob2Value, v.input);
    keepFinite (knob3Value, v.threshold);
    keepFinite (knob4Value, v.ratio);
    keepFinite (knob5Value, v.attack);
    keepFinite (knob6Value, v.release);
    keepFinite (knob7Value, v.makeup);
    keepFinite (knob8Value, v.sideChainFilter);
    keepFinite (knob9Value, v.lift);
    keepFinite (osValue, v.oversampling);
    keepFinite (autoGainValue, v.autoGain);
    keepFinite (sideChainValue, v.sideChain);
    keepFinite (transXValue, v.transX);
    return v;
}

void OrvidAudioProcessor::releaseResources()
{
    liftFilters.reset();
    sideChainFilterL.reset();
    sideChainHistory.clear();

    // No audio, no reduction: the needles show rest until audio runs again.
    needleValue.store (needlePositionFor (0.0f));
}

void OrvidAudioProcessor::applyOversamplingIndex (int index)
{
    if (index < 0 || index > 3)
        return;

    const auto factor = 1 << index;
    const auto latency = index == 0 ? 0 : (int) oversamplers[(size_t) index - 1]->getLatencyInSamples();

    setLatencySamples (latency);
    compressor.init ((float) (preparedSampleRate * factor));
}

void OrvidAudioProcessor::followOversamplingChoice (int index)
{
    if (index == lastOversamplingIndex)
        return;

    applyOversamplingIndex (index);
    lastOversamplingIndex = index;
}

void OrvidAudioProcessor::updateFilterCoefficients (int sideChainPosition, float liftGain)
{
    using Peak = juce::dsp::IIR::ArrayCoefficients<float>;
    const auto& setting = sideChainSettingFor (sideChainPosition);
    const auto rate = preparedSampleRate > 0.0 ? preparedSampleRate : 44100.0;

    *sideChainFilterL.coefficients = Peak::makePeakFilter (rate, setting.sideChainFrequency, setting.sideChainQ, sideChainBellGain);
    liftFilters.setCoefficients (Peak::makePeakFilter (rate, setting.liftFrequency, setting.liftQ, liftGain));
}

//==============================================================================
void OrvidAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (bypassed.load())
    {
        processBlockBypassed (buffer, midi);
        return;
    }

    juce::ScopedNoDenormals noDenormals;
    clearUnusedOutputChannels (buffer);

    // Never prepared: nothing is sized for audio yet, so leave it as it came.
    if (preparedBlockSize == 0)
        return;

    bypassDelay.remember (buffer);
    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= preparedBlockSize)
    {
        processChunk (buffer);
        return;
    }

    // A block larger than announced runs as the slices a host could have sent.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> slice (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                        start, juce::jmin (preparedBlockSize, numSamples - start));
        processChunk (slice);
    }
}

void OrvidAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    clearUnusedOutputChannels (buffer);

    // The latency, and so this delay, follows the settings alone: a project
    // restored while bypassed reports the same as one bypassed while running.
    if (preparedBlockSize > 0)
        followOversamplingChoice ((int) readRawParameterValues().oversampling);

    bypassDelay.process (buffer, getLatencySamples());
}

void OrvidAudioProcessor::clearUnusedOutputChannels (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (auto channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void OrvidAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const bool stereo = getTotalNumOutputChannels() > 1 && buffer.getNumChannels() > 1;

    const auto raw = readRawParameterValues();

    const auto os = (int) raw.oversampling;
    followOversamplingChoice (os);

    const bool autoGainOn = raw.autoGain != 0.0f;
    const bool sideChainOn = raw.sideChain != 0.0f;
    const bool transXOn = raw.transX != 0.0f;

    // Mix and input stages
    const auto mix = raw.mix;
    dryGain.setGainLinear (mix / 100.0f);
    wetGain.setGainLinear (1.0f - mix / 100.0f);

    const auto inputDb = raw.input;
    inputGain.setGainDecibels (inputDb);

    const auto baseThresholdDb = -raw.threshold - inputDb;

    const auto ratioRaw = raw.ratio;

    if (const auto position = steppedPosition (ratioRaw, 4); position > 0)
        compressor.setRatio (ratioTable[position - 1]);

    if (const auto position = steppedPosition (raw.attack, 6); position > 0)
        compressor.setAttack (attackTableMs[position - 1]);

    if (const auto position = steppedPosition (raw.release, 6); position == 6)
        compressor.setAutoRelease();
    else if (position > 0)
        compressor.setRelease (releaseTableMs[position - 1]);

    // One target per block: setting a passing one first would restart the
    // ramp every block, so that its length hung on the block size.
    auto makeupDb = raw.makeup;

    if (autoGainOn)
    {
        const auto truncated = (int) ratioRaw;
        const auto index = truncated <= 0 ? 0 : juce::jmin (truncated, 4) - 1;
        const auto ratio = ratioTable[index];
        makeupDb += (1.0f - 1.0f / ratio) * baseThresholdDb * (-0.1f);
    }

    makeupGain.setGainDecibels (makeupDb);

    // While it is off the side chain only keeps its input; coming on, it
    // first catches up on it, with the bell as the last block left it.
    if (! sideChainOn)
        sideChainHistory.append (buffer.getReadPointer (0), numSamples);
    else if (! sideChainRunning)
        catchUpSideChain (os);

    sideChainRunning = sideChainOn;

    const auto sideChainPosition = steppedPosition (raw.sideChainFilter, 5);
    const auto sideChainGain = sideChainSettingFor (sideChainPosition).sideChainGain;
    updateFilterCoefficients (sideChainPosition, raw.lift);

    compressor.setThreshold (sideChainOn ? baseThresholdDb - sideChainThresholdOffsetDb : baseThresholdDb);

    // Dry and side-chain copies, both before the input gain, each taken only
    // while it can be heard. The dry path starts again from silence, behind
    // the mix's own fade-in.
    const bool dryHeard = isHeard (dryGain);
    const bool dryRestarts = dryHeard && ! dryPathRunning;
    dryPathRunning = dryHeard;

    if (dryHeard)
        dryBuffer.makeCopyOf (buffer, true);

    if (sideChainOn)
        sideChainBuffer.makeCopyOf (buffer, true);

    juce::dsp::AudioBlock<float> block (buffer);
    applyGain (inputGain, block);

    compressor.setSideChain (sideChainOn);

    if (numSamples > 0)
    {
        // Only channel 0 of the side-chain copy is heard.
        float* sideChain = nullptr;

        if (sideChainOn)
        {
            sideChain = sideChainBuffer.getWritePointer (0);
            filterInPlace (sideChainFilterL, sideChain, numSamples);
        }

        if (os >= 1 && os <= 3)
        {
            const auto k = (size_t) os - 1;
            const auto channels = (size_t) juce::jmin (preparedChannels, buffer.getNumChannels());

            juce::dsp::AudioBlock<float> dryBlock (dryBuffer);
            auto dryPart = dryBlock.getSubsetChannelBlock (0, channels);
            auto mainPart = block.getSubsetChannelBlock (0, channels);

            if (dryHeard)
            {
                if (dryRestarts)
                    dryOversamplers[k]->reset();

                dryOversamplers[k]->processSamplesUp (dryPart);
            }

            if (sideChainOn)
            {
                juce::dsp::AudioBlock<float> sideChainBlock (sideChainBuffer);
                sideChain = sideChainOversamplers[k]->processSamplesUp (sideChainBlock.getSubsetChannelBlock (0, 1)).getChannelPointer (0);
            }

            auto up = oversamplers[k]->processSamplesUp (mainPart);

            compressFrames (compressor, up.getChannelPointer (0), stereo ? up.getChannelPointer (1) : nullptr,
                            sideChain, (int) up.getNumSamples(), sideChainGain, transXOn);

            oversamplers[k]->processSamplesDown (mainPart);

            if (dryHeard)
                dryOversamplers[k]->processSamplesDown (dryPart);
        }
        else
        {
            compressFrames (compressor, buffer.getWritePointer (0), stereo ? buffer.getWritePointer (1) : nullptr,
                            sideChain, numSamples, sideChainGain, transXOn);
        }

        // Lift bells, skipped while flat with empty memories: they would
        // pass every sample unchanged.
        if (! liftFilters.isTransparent())
            liftFilters.process (buffer.getWritePointer (0), stereo ? buffer.getWritePointer (1) : nullptr, numSamples);
    }

    // Mix, then makeup over both parts
    applyGain (wetGain, block);

    if (dryHeard)
    {
        juce::dsp::AudioBlock<float> dryBlock (dryBuffer);
        applyGain (dryGain, dryBlock);

        const auto mixSamples = juce::jmin (buffer.getNumSamples(), dryBuffer.getNumSamples());
        const auto mixChannels = juce::jmin (buffer.getNumChannels(), dryBuffer.getNumChannels());

        for (int channel = 0; channel < mixChannels; ++channel)
            juce::FloatVectorOperations::add (buffer.getWritePointer (channel), dryBuffer.getReadPointer (channel), mixSamples);
    }

    applyGain (makeupGain, block);

    if (! allFinite (buffer) || compressor.hasNonFiniteState())
        recoverFromNonFiniteSamples (buffer);

    publishOutputLevels (buffer);
    updateNeedle();
}

void OrvidAudioProcessor::catchUpSideChain (int os)
{
    // The side-chain bell remembers for up to half a second at its lowest
    // setting, and the first reduction after switching on lasts as long as
    // the release: replay the input the side chain missed through the bell
    // (and the last part of it through its oversampler), so that it goes on
    // as if it had run all along. What is older than the history is taken as
    // silence.
    auto* oversampler = os >= 1 && os <= 3 ? sideChainOversamplers[(size_t) os - 1].get() : nullptr;
    const int replayed = sideChainHistory.size();
    const int oversampledFrom = juce::jmax (0, replayed - oversamplerReplaySamples);

    if (sideChainHistory.hasLostSamples())
        sideChainFilterL.reset();

    if (oversampler != nullptr && (sideChainHistory.hasLostSamples() || oversampledFrom > 0))
        oversampler->reset();

    sideChainBuffer.setSize (sideChainBuffer.getNumChannels(), preparedBlockSize, false, false, true);
    auto* scratch = sideChainBuffer.getWritePointer (0);
    int position = 0;

    sideChainHistory.replay (preparedBlockSize, [&] (const float* slice, int length)
    {
        std::copy (slice, slice + length, scratch);
        filterInPlace (sideChainFilterL, scratch, length);

        if (const int skip = juce::jlimit (0, length, oversampledFrom - position); oversampler != nullptr && skip < length)
        {
            float* channels[] = { scratch + skip };
            oversampler->processSamplesUp (juce::dsp::AudioBlock<float> (channels, 1, (size_t) (length - skip)));
        }

        position += length;
    });

    sideChainHistory.clear();
}

void OrvidAudioProcessor::recoverFromNonFiniteSamples (juce::AudioBuffer<float>& buffer)
{
    // Silence what cannot be played and clear every memory the bad samples
    // may have reached, so the next blocks come out finite again.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* data = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (data[i]))
                data[i] = 0.0f;
    }

    compressor.clearNonFiniteState();

    liftFilters.reset();
    sideChainFilterL.reset();
    sideChainHistory.clear();

    for (auto* group : { &oversamplers, &sideChainOversamplers, &dryOversamplers })
        for (auto& oversampler : *group)
            if (oversampler != nullptr)
                oversampler->reset();
}

void OrvidAudioProcessor::publishOutputLevels (const juce::AudioBuffer<float>& buffer)
{
    if (outputFollowerL == nullptr || buffer.getNumSamples() == 0)
        return;

    const auto numSamples = buffer.getNumSamples();
    const auto* left = buffer.getReadPointer (0);

    // The editor reads these at most every 33 ms: follow the levels locally
    // and publish them once per block.
    if (buffer.getNumChannels() > 1)
    {
        PeakFollower::processPair (*outputFollowerL, *outputFollowerR, left, buffer.getReadPointer (1), numSamples);
        outputLevelL.value.store (outputFollowerL->envelope);
        outputLevelR.value.store (outputFollowerR->envelope);
    }
    else
    {
        outputFollowerL->processBlock (left, numSamples);
        outputLevelL.value.store (outputFollowerL->envelope);
        outputLevelR.value.store (outputFollowerL->envelope);
    }
}

float OrvidAudioProcessor::needlePositionFor (float gainChangeDb)
{
    // A fit of the meter's scale: 0.742 at rest, lower with more reduction.
    const double g = std::pow (10.0, ((double) gainChangeDb - 2.15) / 20.0);
    const double g2 = g * g, g3 = g2 * g, g4 = g3 * g, g5 = g4 * g;
    const auto p = (float) (0.000265126 + 0.3941142 * g + 1.47376 * g2 - 2.784559 * g3 + 3.744436 * g4 - 1.828593 * g5);
    return p < 0.0f ? 0.0f : juce::jmin (p, 1.0f);
}

void OrvidAudioProcessor::updateNeedle()
{
    const float target = needlePositionFor (compressor.getGainChangeDb()) * 0.15f;
    needleValue.store (0.85f * needleValue.load() + target);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvidAudioProcessor();
}
