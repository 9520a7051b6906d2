#include "PluginEditor.h"

namespace palvane::license
{
    void OrvidAudioProcessorEditor::openAboutBox()
    {
        if (aboutDialog == nullptr)
        {
            aboutDialog = std::make_unique<AboutDialog>();
            aboutDialog->buildArch = AboutDialog::builtForProcessor();
            aboutDialog->onClose = [window = juce::Component::SafePointer<OrvidAudioProcessorEditor> (this)]
            {
                if (window != nullptr && window->dimmingOverlay != nullptr)
                    window->dimmingOverlay->setVisible (false);
            };
        }

        if (dimmingOverlay == nullptr)
            dimmingOverlay = std::make_unique<DimmingOverlay>();

        // Neither is scaled: the panel keeps its size in window pixels, and
        // both stay where they are until the logo is pressed again.
        dimmingOverlay->setBounds (getLocalBounds());
        addAndMakeVisible (*dimmingOverlay);

        aboutDialog->setBounds (getWidth() / 2 - 170, getHeight() / 2 - 145, 340, 290);
        addAndMakeVisible (*aboutDialog);
        aboutDialog->toFront (true);
    }

    bool OrvidAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
    {
        // The box has the focus when it opens, but a click on the window
        // once the dimming is gone gives it to a control; the keys that
        // control leaves unused come up to here.
        if (key == juce::KeyPress::escapeKey && aboutDialog != nullptr && aboutDialog->isVisible())
        {
            aboutDialog->close();
            return true;
        }

        return false;
    }
} // namespace palvane::license
