#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

namespace palvane::license
{
    //==============================================================================
    /** The about box: a dark 340 x 290 panel over the plug-in window with the
        logo, the product, its version, the credits, the processor family the
        binary was built for and, when the project has a web page, a link to
        it. Not modal: the close box and Escape close it.
    */
    class AboutDialog : public juce::Component
    {
    public:
        /** A web address drawn in capitals that opens in the default browser
            on a mouse press. */
        class WebsiteLink : public juce::Component
        {
        public:
            explicit WebsiteLink (juce::URL address);
            ~WebsiteLink() override;

            void mouseEnter (const juce::MouseEvent&) override;
            void mouseExit (const juce::MouseEvent&) override;
            void mouseDown (const juce::MouseEvent&) override;
            void paint (juce::Graphics&) override;

            juce::URL address;
            juce::Colour linkColour { 0xff7abec1 };

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebsiteLink)
        };

        //==============================================================================
        /** The project's web page; empty while the project has none, and then
            the panel shows no link. */
        static constexpr const char* projectPage = "";

        /** The processor family this binary was compiled for. */
        static juce::String builtForProcessor();

        explicit AboutDialog (const juce::String& pageAddress = projectPage);
        ~AboutDialog() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void visibilityChanged() override;
        void parentHierarchyChanged() override;
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;

        /** The close box, in the panel's own pixels. */
        juce::Rectangle<float> closeBox() const;

        /** The rows as (label, value), labels as written (drawn upper-cased). */
        static std::vector<std::pair<juce::String, juce::String>> rows();

        /** "BUILD: " and buildArch upper-cased. */
        juce::String buildLine() const;

        /** Hides the dialog, then calls onClose: what the close box and
            Escape do. */
        void close();

        /** Called after the dialog has hidden itself. */
        std::function<void()> onClose;

        juce::Image logoImage;
        std::unique_ptr<WebsiteLink> websiteLink; ///< null when there is no page
        juce::String buildArch;
        juce::Colour accentColour { 0xff7abec1 };
        bool closeHovered = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
    };
} // namespace palvane::license
