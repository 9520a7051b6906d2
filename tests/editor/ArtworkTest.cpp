/*
 * Checks the pictures embedded in the binary and the tool that renders them. One table lists each
 * picture's expected pixel size, frame count, frame layout and alpha. The first test decodes each
 * picture and compares neighbouring frames. The last runs the artwork tool twice into fresh
 * temporary folders and requires both runs and the embedded bytes to match byte for byte. A
 * separate test checks that the two SVG icons can be recoloured from black.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
    // One embedded picture: the number in its generated data name, its bytes, its decoded size,
    // its frame count and its frame layout.
    struct Picture
    {
        int number;
        const char* data;
        int size;
        int width, height;
        int frames;          // stacked top to bottom, or side by side for switches
        bool sideBySide;
        bool hasAlpha;
    };

    // Frame sizes follow from these entries, e.g. 7740 / 129 = 60, so the first three are 60 x 60
    // frames, and the side-by-side 124 x 31 entry splits into two 62 x 31 frames. A frame count of
    // 1 leaves nothing to compare.
    const Picture pictures[] {
        { 7, BinaryData::temp_binary_data_7, BinaryData::temp_binary_data_7Size, 60, 7740, 129, false, true },
        { 3, BinaryData::temp_binary_data_3, BinaryData::temp_binary_data_3Size, 60, 7740, 129, false, true },
        { 4, BinaryData::temp_binary_data_4, BinaryData::temp_binary_data_4Size, 60, 7740, 129, false, true },
        { 1, BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size, 60, 300, 5, false, true },
        { 10, BinaryData::temp_binary_data_10, BinaryData::temp_binary_data_10Size, 117, 15093, 129, false, true },
        { 6, BinaryData::temp_binary_data_6, BinaryData::temp_binary_data_6Size, 117, 15093, 129, false, true },
        { 9, BinaryData::temp_binary_data_9, BinaryData::temp_binary_data_9Size, 117, 468, 4, false, true },
        { 0, BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size, 117, 702, 6, false, true },
        { 11, BinaryData::temp_binary_data_11, BinaryData::temp_binary_data_11Size, 117, 702, 6, false, true },
        { 2, BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size, 74, 52, 2, true, true },
        { 8, BinaryData::temp_binary_data_8, BinaryData::temp_binary_data_8Size, 124, 31, 2, true, true },
        { 13, BinaryData::temp_binary_data_13, BinaryData::temp_binary_data_13Size, 104, 28, 2, true, true },
        { 18, BinaryData::temp_binary_data_18, BinaryData::temp_binary_data_18Size, 130, 7280, 130, false, true },
        { 20, BinaryData::temp_binary_data_20, BinaryData::temp_binary_data_20Size, 900, 388, 1, false, false },
        { 24, BinaryData::temp_binary_data_24, BinaryData::temp_binary_data_24Size, 92, 86, 1, false, true },
    };
} // namespace

TEST (Artwork, EmbeddedPicturesHaveTheirSizesAndEveryFrameDiffersFromTheNext)
{
    for (auto& picture : pictures)
    {
        // Adds the picture's name to every failure reported during this pass.
        SCOPED_TRACE ("temp_binary_data_" + std::to_string (picture.number));
        auto image = decode (picture.data, picture.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
        EXPECT_EQ (image.hasAlphaChannel(), picture.hasAlpha);

        // Knobs turn and switches change from frame to frame. The needle's
        // last frame is never shown and may repeat the one before.
        auto frameWidth = picture.sideBySide ? picture.width / picture.frames : picture.width;
        auto frameHeight = picture.sideBySide ? picture.height : picture.height / picture.frames;
        // Picture 18 drops its last frame from the comparison: with 130 frames the loop stops
        // after frame 128 against 127 and never compares 129 with 128.
        auto comparedFrames = picture.number == 18 ? picture.frames - 1 : picture.frames;

        // Starts at 1 because each frame is compared with the one before it; a single-frame
        // picture runs no comparison.
        for (int k = 1; k < comparedFrames; ++k)
        {
            // Frame k's corner is k frame widths across for side-by-side strips, and k frame
            // heights down otherwise.
            auto previous = picture.sideBySide ? juce::Point<int> ((k - 1) * frameWidth, 0) : juce::Point<int> (0, (k - 1) * frameHeight);
            auto current = picture.sideBySide ? juce::Point<int> (k * frameWidth, 0) : juce::Point<int> (0, k * frameHeight);
            EXPECT_FALSE (regionsEqual (image, previous.x, previous.y, image, current.x, current.y, frameWidth, frameHeight))
                << "frame " << k << " repeats frame " << k - 1;
        }
    }
}

TEST (Artwork, IconsAreBlackSvgDrawables)
{
    const std::pair<const char*, int> icons[] { { BinaryData::undo_svg, BinaryData::undo_svgSize },
                                                { BinaryData::redo_svg, BinaryData::redo_svgSize } };

    for (auto& [data, size] : icons)
    {
        // A null drawable here means the SVG data did not parse.
        auto drawable = juce::Drawable::createFromImageData (data, (size_t) size);
        ASSERT_NE (drawable, nullptr);
        // Recolouring needs black artwork: the replacement finds it.
        EXPECT_TRUE (drawable->replaceColour (juce::Colours::black, juce::Colours::white));
        // The second call finds no black left, so the first call replaced every black part.
        EXPECT_FALSE (drawable->replaceColour (juce::Colours::black, juce::Colours::white));
    }
}

TEST (Artwork, RendererGivesTheSameBytesEveryRunAndTheBuildEmbedsThem)
{
    // The tool's path comes from the build-directory macro, so the tool must be built before this
    // test runs.
    auto tool = juce::File (HEXALON_BINARY_DIR).getChildFile ("tools/HexalonArtwork");
    ASSERT_TRUE (tool.existsAsFile()) << tool.getFullPathName();

    struct Folder
    {
        // getNonexistentChildFile picks a name not yet used in the temp folder, so the two runs
        // never share output. The destructor deletes the folder even when an assertion returns
        // early.
        juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("hexalon-artwork", {}, false);
        ~Folder() { file.deleteRecursively(); }
        juce::File getFile() const { return file; }
    } first, second;

    for (auto* folder : { &first, &second })
    {
        juce::ChildProcess process;
        // The tool gets the output folder as its only argument.
        ASSERT_TRUE (process.start (juce::StringArray { tool.getFullPathName(), folder->getFile().getFullPathName() }));
        // Reads all of the child's output before its exit code is asked for.
        process.readAllProcessOutput();
        ASSERT_EQ (process.getExitCode(), 0u);
    }

    for (auto& picture : pictures)
    {
        auto name = "temp_binary_data_" + juce::String (picture.number) + ".png";
        SCOPED_TRACE (name);
        juce::MemoryBlock a, b;
        ASSERT_TRUE (first.getFile().getChildFile (name).loadFileAsData (a));
        ASSERT_TRUE (second.getFile().getChildFile (name).loadFileAsData (b));
        // The two runs must agree, and the first must equal the bytes compiled in, so the embedded
        // pictures are exactly what the tool produces.
        EXPECT_EQ (a, b);
        EXPECT_EQ (a, juce::MemoryBlock (picture.data, (size_t) picture.size));
    }
}
