#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace palvane::license
{
    /** A small clickable picture: tracks the mouse for its hover look and
        calls onClick for a release inside its bounds. */
    class HoverClickComponent : public juce::Component,
                                public juce::SettableTooltipClient
    {
    public:
        HoverClickComponent();
        ~HoverClickComponent() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        std::function<void()> onClick;
        bool isHovered = false;

    protected:
        /** Whether a click counts now; JUCE delivers mouse events to
            disabled components too. */
        virtual bool acceptsClicks() const { return true; }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverClickComponent)
    };

    /** The favourite heart: filled while the current preset is a favourite,
        an outline otherwise; brighter under the mouse. */
    class HeartFavButton : public HoverClickComponent
    {
    public:
        HeartFavButton();
        ~HeartFavButton() override;

        void paint (juce::Graphics&) override;

        bool isFavorite = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeartFavButton)
    };

    /** The maker logo, which opens the about box. */
    class QwLogoButton : public HoverClickComponent
    {
    public:
        QwLogoButton();
        ~QwLogoButton() override;

        void paint (juce::Graphics&) override;

        juce::Image logoImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QwLogoButton)
    };

    /** An arrow icon from SVG text: white when enabled, grey and inert when
        disabled, brighter while hovered. Undo and redo share it. */
    class ArrowIconButton : public HoverClickComponent
    {
    public:
        ArrowIconButton (const char* svgData, int svgSize);
        ~ArrowIconButton() override;

        void paint (juce::Graphics&) override;

        std::unique_ptr<juce::Drawable> icon;

    protected:
        bool acceptsClicks() const override { return isEnabled(); }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowIconButton)
    };

    /** Undo arrow. */
    class UndoIconButton : public ArrowIconButton
    {
    public:
        UndoIconButton();
    };

    /** Redo arrow: the undo arrow's mirror image, with the same behaviour. */
    class RedoIconButton : public ArrowIconButton
    {
    public:
        RedoIconButton();
    };

    /** An on/off switch drawn from a two-frame strip: off on the left, on on
        the right. The frame is drawn at its own size from the top-left
        corner; there is no hover or pressed look. */
    class Retrotogglebutton : public juce::ToggleButton
    {
    public:
        explicit Retrotogglebutton (const juce::String& buttonName = {});
        ~Retrotogglebutton() override;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Image stripImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Retrotogglebutton)
    };
} // namespace palvane::license
