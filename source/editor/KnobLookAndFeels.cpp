/*
 * Maps a slider's value to a frame index of a vertical film strip and draws that one frame. Each
 * of the nine look-and-feel classes only passes its own embedded strip to the shared template. The
 * frame size and the last frame index come from the template arguments, so they must match the
 * strip's layout.
 */
#include "KnobLookAndFeels.h"

#include "BinaryData.h"

#include <cmath>

namespace palvane::license
{
    int filmStripKnobFrame (const juce::Slider& slider, int lastFrame)
    {
        auto start = slider.getMinimum();
        auto length = slider.getMaximum() - start;

        // The negated test also catches a NaN range. A zero, negative or NaN length shows frame 0
        // instead of dividing by it.
        if (! (length > 0.0))
            return 0;

        auto proportion = (slider.getValue() - start) / length;
        // Range 0 to 1, value 0.5, lastFrame 5: 0.5 × 5 = 2.5, rounded up to frame 3. With
        // lastFrame 128, a value of 0.01 gives 1.28, so frame 2.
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
        // Frames are stacked top to bottom, so frame n starts at y = n × frameSize; frame 3 of a
        // 117 px strip starts at y = 351.
        g.drawImage (strip, x, y, frameSize, frameSize, 0, frame * frameSize, frameSize, frameSize, false);
    }

    CustomLookAndFeel::CustomLookAndFeel() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_7, BinaryData::temp_binary_data_7Size) {}
    CustomLookAndFeel2::CustomLookAndFeel2() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_3, BinaryData::temp_binary_data_3Size) {}
    CustomLookAndFeel3::CustomLookAndFeel3() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_10, BinaryData::temp_binary_data_10Size) {}
    CustomLookAndFeel4::CustomLookAndFeel4() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_9, BinaryData::temp_binary_data_9Size) {}
    CustomLookAndFeel5::CustomLookAndFeel5() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size) {}
    CustomLookAndFeel6::CustomLookAndFeel6() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_11, BinaryData::temp_binary_data_11Size) {}
    CustomLookAndFeel7::CustomLookAndFeel7() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_6, BinaryData::temp_binary_data_6Size) {}
    CustomLookAndFeel8::CustomLookAndFeel8() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size) {}
    CustomLookAndFeel9::CustomLookAndFeel9() : FilmStripKnobLookAndFeel (BinaryData::temp_binary_data_4, BinaryData::temp_binary_data_4Size) {}
} // namespace palvane::license
