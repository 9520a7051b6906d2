#include "Artwork.h"

#include <iostream>

namespace
{
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // Write through a temporary file, so a failed run never leaves a
        // half-written picture that the next build would embed.
        juce::TemporaryFile temporary (file);

        {
            juce::FileOutputStream out (temporary.getFile());

            if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
                return false;

            out.flush();

            if (out.getStatus().failed())
                return false;
        }

        return temporary.overwriteTargetFileWithTemporary();
    }
} // namespace

/** Renders the plug-in's embedded pictures into the folder given as the only
    argument. The build runs this before it embeds the files. */
int main (int argc, char* argv[])
{
    if (argc == 8 && juce::String (argv[1]) == "--zoom")
    {
        // --zoom file.png x y w h scale: a magnified part of the preview.
        auto preview = renderPreview (renderAllArtwork(), juce::String (argv[7]).getFloatValue() < 0 ? 0.62f : 0.0f);
        auto scale = std::abs (juce::String (argv[7]).getFloatValue());
        juce::Rectangle<int> area (juce::String (argv[3]).getIntValue(), juce::String (argv[4]).getIntValue(),
                                   juce::String (argv[5]).getIntValue(), juce::String (argv[6]).getIntValue());
        juce::Image zoomed (juce::Image::RGB, juce::roundToInt ((float) area.getWidth() * scale),
                            juce::roundToInt ((float) area.getHeight() * scale), true, juce::SoftwareImageType());
        juce::Graphics g (zoomed);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (preview.getClippedImage (area), zoomed.getBounds().toFloat());
        return writePng (zoomed, juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2]))) ? 0 : 1;
    }

    if (argc == 3 && juce::String (argv[1]) == "--preview")
    {
        // A look at the window without a host: two states side by side.
        auto files = renderAllArtwork();
        auto low = renderPreview (files, 0.0f);
        auto high = renderPreview (files, 0.62f);
        juce::Image both (juce::Image::RGB, low.getWidth(), low.getHeight() * 2, true, juce::SoftwareImageType());
        juce::Graphics g (both);
        g.drawImageAt (low, 0, 0);
        g.drawImageAt (high, 0, low.getHeight());
        auto target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2]));
        return writePng (both, target) ? 0 : 1;
    }

    if (argc != 2)
    {
        std::cerr << "usage: HexalonArtwork <output folder>\n"
                     "       HexalonArtwork --preview <file.png>\n";
        return 2;
    }

    auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    if (! folder.createDirectory())
    {
        std::cerr << "HexalonArtwork: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (auto& file : renderAllArtwork())
    {
        if (! writePng (file.image, folder.getChildFile (file.fileName)))
        {
            std::cerr << "HexalonArtwork: cannot write " << file.fileName << "\n";
            return 1;
        }
    }

    return 0;
}
