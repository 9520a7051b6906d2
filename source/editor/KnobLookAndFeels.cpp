#include "KnobLookAndFeels.h"

#include "BinaryData.h"

#include <cmath>

namespace palvane::license
{
    int filmStripKnobFrame (const juce::Slider& slider, int lastFrame)
    {
        auto start = slider.getMinimum();
        auto length = slider.getMaximum() - start;

        if (! (length > 0.0))
            return 0;

        auto proportion = (slider.getValue() - start) / length;
        auto frame = std::ceil (proportion * (double) lastFrame);

        // The slider keeps its value inside its range, so this only guards
        // against a range that changed under a stale value.
        return (int) juce::jlimit (0.0, (double) lastFrame, frame);
    }

    void drawFilmStripKnob (juce::Graphics& g, const juce::Image& strip, int x, int y,
                            const juce::Slider& slider, int frameSize, int lastFrame)
    {
        if (! strip.isValid())
            return;

        auto frame = filmStripKnobFrame (slider, lastFrame);
        g.drawImage (strip, x, y, frameSize, frameSize, 0, frame * frameSize, frameSize, frameSize, false);
    }

    CustomLookAndFeel::CustomLookAndFeel()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_7, BinaryData::temp_binary_data_7Size))
    {
    }

    CustomLookAndFeel::~CustomLookAndFeel() = default;

    void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }

    CustomLookAndFeel2::CustomLookAndFeel2()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_3, BinaryData::temp_binary_data_3Size))
    {
    }

    CustomLookAndFeel2::~CustomLookAndFeel2() = default;

    void CustomLookAndFeel2::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }

    CustomLookAndFeel3::CustomLookAndFeel3()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_10, BinaryData::temp_binary_data_10Size))
    {
    }

    CustomLookAndFeel3::~CustomLookAndFeel3() = default;

    void CustomLookAndFeel3::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }

    CustomLookAndFeel4::CustomLookAndFeel4()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_9, BinaryData::temp_binary_data_9Size))
    {
    }

    CustomLookAndFeel4::~CustomLookAndFeel4() = default;

    void CustomLookAndFeel4::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }

    CustomLookAndFeel5::CustomLookAndFeel5()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size))
    {
    }

    CustomLookAndFeel5::~CustomLookAndFeel5() = default;

    void CustomLookAndFeel5::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }

    CustomLookAndFeel6::CustomLookAndFeel6()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_11, BinaryData::temp_binary_data_11Size))
    {
    }

    CustomLookAndFeel6::~CustomLookAndFeel6() = default;

    void CustomLookAndFeel6::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }

    CustomLookAndFeel7::CustomLookAndFeel7()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_6, BinaryData::temp_binary_data_6Size))
    {
    }

    CustomLookAndFeel7::~CustomLookAndFeel7() = default;

    void CustomLookAndFeel7::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }

    CustomLookAndFeel8::CustomLookAndFeel8()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size))
    {
    }

    CustomLookAndFeel8::~CustomLookAndFeel8() = default;

    void CustomLookAndFeel8::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }

    CustomLookAndFeel9::CustomLookAndFeel9()
        : stripImage (juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_4, BinaryData::temp_binary_data_4Size))
    {
    }

    CustomLookAndFeel9::~CustomLookAndFeel9() = default;

    void CustomLookAndFeel9::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float, juce::Slider& slider)
    {
        drawFilmStripKnob (g, stripImage, x, y, slider, frameSize, lastFrame);
    }
} // namespace palvane::license
