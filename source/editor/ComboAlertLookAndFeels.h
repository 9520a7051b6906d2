#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvane::license
{
    /** The oversampling box and the list it opens: dark, white text, no outline. */
    class OVXComboLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        OVXComboLookAndFeel();
        ~OVXComboLookAndFeel() override;

        /** The same pressed, hovered or idle: the button state and area are not used. */
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                           int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OVXComboLookAndFeel)
    };

    /** The preset dialogs: a dark panel with a fixed outline and no icon. */
    class DarkAlertLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        DarkAlertLookAndFeel();
        ~DarkAlertLookAndFeel() override;

        void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                           juce::TextLayout&) override;
        juce::Font getAlertWindowTitleFont() override;
        juce::Font getAlertWindowMessageFont() override;
        juce::Font getAlertWindowFont() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkAlertLookAndFeel)
    };
} // namespace palvane::license
