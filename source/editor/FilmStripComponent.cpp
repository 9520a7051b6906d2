#include "FilmStripComponent.h"

FilmStripComponent::FilmStripComponent (const std::atomic<float>* source)
    : valueSource (source)
{
    // A display only: presses go to whatever lies beneath, so a press on a
    // needle ends the bypass like any press on the window's free surface.
    setInterceptsMouseClicks (false, false);
}

FilmStripComponent::~FilmStripComponent() = default;

int FilmStripComponent::frameIndexFor (float value, size_t frameCount)
{
    if (frameCount == 0)
        return 0;

    auto lastFrame = (int) frameCount - 1;

    // Written so that NaN lands on frame 0 and infinity on the last frame:
    // converting either to int would be undefined.
    if (! (value > 0.0f))
        return 0;

    if (! (value < 1.0f))
        return lastFrame;

    return juce::jmin ((int) (value * (float) frameCount), lastFrame);
}

void FilmStripComponent::paint (juce::Graphics& g)
{
    if (! stripImage.isValid() || numFrames == 0)
        return;

    auto value = valueSource != nullptr ? valueSource->load (std::memory_order_relaxed) : 0.0f;
    auto index = frameIndexFor (value, numFrames);
    auto frameHeight = (int) ((size_t) stripImage.getHeight() / numFrames);

    g.setOpacity (alpha);
    g.drawImage (stripImage, 0, 0, getWidth(), getHeight(),
                 0, index * frameHeight, stripImage.getWidth(), frameHeight, false);
}

void FilmStripComponent::timerCallback()
{
    repaint();
}
