#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"

#include <cstring>
#include <iostream>

/** Pixel helpers for drawing tests: everything renders into software images,
    so no display is needed. */
namespace EditorTestSupport
{
    inline juce::Image blankImage (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    /** The component painted on its own, as the editor would paint it at its base size. */
    inline juce::Image render (juce::Component& component)
    {
        auto image = blankImage (component.getWidth(), component.getHeight());
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        return image;
    }

    /** Decodes an embedded picture without JUCE's image cache. */
    inline juce::Image decode (const char* data, int size)
    {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    /** True when the w x h region at (ax, ay) of a equals the one at (bx, by) of b, pixel for pixel. */
    inline bool regionsEqual (const juce::Image& a, int ax, int ay, const juce::Image& b, int bx, int by, int w, int h)
    {
        auto ca = a.convertedToFormat (juce::Image::ARGB);
        auto cb = b.convertedToFormat (juce::Image::ARGB);
        const juce::Image::BitmapData da (ca, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (cb, juce::Image::BitmapData::readOnly);

        if (ax + w > ca.getWidth() || ay + h > ca.getHeight() || bx + w > cb.getWidth() || by + h > cb.getHeight())
            return false;

        for (int y = 0; y < h; ++y)
            if (std::memcmp (da.getPixelPointer (ax, ay + y), db.getPixelPointer (bx, by + y), (size_t) w * 4) != 0)
                return false;

        return true;
    }

    /** The one frame of a strip that the image shows at its top-left corner;
        -1 when no frame matches or several do. Frames are stacked top to
        bottom unless sideBySide. */
    inline int shownFrame (const juce::Image& rendered, const juce::Image& strip, int frameWidth, int frameHeight,
                           int frameCount, bool sideBySide = false)
    {
        int found = -1;

        for (int k = 0; k < frameCount; ++k)
        {
            auto x = sideBySide ? k * frameWidth : 0;
            auto y = sideBySide ? 0 : k * frameHeight;

            if (regionsEqual (rendered, 0, 0, strip, x, y, frameWidth, frameHeight))
            {
                if (found >= 0)
                    return -1;

                found = k;
            }
        }

        return found;
    }

    /** True when nothing is drawn outside the w x h rectangle at the top left. */
    inline bool transparentOutside (const juce::Image& image, int w, int h)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if ((x >= w || y >= h) && image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    inline bool isBlank (const juce::Image& image)
    {
        return transparentOutside (image, 0, 0);
    }

    /** Writes a screenshot as PNG and says where. */
    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;

        std::cout << "screenshot: " << file.getFullPathName() << std::endl;
        return true;
    }
} // namespace EditorTestSupport
