// The about box on the real window: where it opens, what closes it, what a
// press on the dimmed window does, how it draws its close box and border,
// and closing the plug-in window while it is open. Presses go through the
// window's desktop peer, so JUCE's own hit-testing decides who gets them.

#include "EditorTestSupport.h"
#include "MouseGestures.h"
#include "WindowTestSupport.h"

using namespace WindowTestSupport;
using namespace MouseGestures;

namespace
{
    // Turns a point given in the panel's own coordinates into the window's by adding the panel's
    // position in its parent, so the tables below can name spots on the panel whatever size the
    // window has.
    juce::Point<float> inWindow (const juce::Component& dialog, float x, float y)
    {
        return dialog.getPosition().toFloat() + juce::Point<float> (x, y);
    }
} // namespace

class AboutBox : public WindowFixture
{
protected:
    // The base set-up runs first because the window is built from its processor. The window is
    // then put on the desktop so that presses can go through its peer.
    void SetUp() override
    {
        WindowFixture::SetUp();
        window = std::make_unique<OpenWindow> (processor);
        showOnDesktop (**window);
    }

    // Releasing the window before the base tear-down undoes the set-up in reverse order.
    void TearDown() override
    {
        window.reset();
        WindowFixture::TearDown();
    }

    Editor& editor() { return **window; }
    palvane::license::AboutDialog& dialog() { return *editor().aboutDialog; }

    // The pointer is checked first because a freshly built window has no box until the logo is
    // pressed (see the last test).
    bool isOpen() { return editor().aboutDialog != nullptr && dialog().isVisible(); }
    bool isDimmed() { return editor().dimmingOverlay != nullptr && editor().dimmingOverlay->isVisible(); }

    std::unique_ptr<OpenWindow> window;
};

TEST_F (AboutBox, opensCentredOverTheDimmedWindowAtEverySize)
{
    // Expected panel bounds per window size: a 340 x 290 panel at the floor of half the spare
    // room, e.g. (900 − 340) / 2 = 280 and (506 − 290) / 2 = 108. At 450 x 253 the height leaves
    // −37, so y is −19, above the window's top edge; at 1350 x 759, 234.5 gives 234.
    const struct
    {
        int width, height;
        juce::Rectangle<int> panel;
    } sizes[] { { 900, 506, { 280, 108, 340, 290 } }, { 450, 253, { 55, -19, 340, 290 } }, { 1350, 759, { 505, 234, 340, 290 } } };

    for (const auto& size : sizes)
    {
        editor().setSize (size.width, size.height);
        // The box is never closed inside this loop, so a press while it is open must still place
        // it for the current size.
        editor().logoButton.onClick();

        ASSERT_TRUE (isOpen());
        EXPECT_EQ (dialog().getBounds(), size.panel) << size.width;
        EXPECT_TRUE (isDimmed());
        EXPECT_EQ (editor().dimmingOverlay->getBounds(), editor().getLocalBounds());
        // Focus anywhere within the panel (children count) is what lets Escape reach it without a
        // click first.
        EXPECT_TRUE (dialog().hasKeyboardFocus (true)) << "Escape works at once";
    }

    // The build line is "BUILD: " plus the upper-cased builtForProcessor name; the checks below
    // pin that name for the two architectures the compiler reports.
    EXPECT_EQ (dialog().buildLine(), "BUILD: " + palvane::license::AboutDialog::builtForProcessor().toUpperCase());
#if defined(__x86_64__)
    EXPECT_EQ (dialog().buildLine(), "BUILD: X86-64");
#elif defined(__aarch64__) || defined(__arm__)
    EXPECT_EQ (dialog().buildLine(), "BUILD: ARM");
#endif
}

TEST_F (AboutBox, escapeClosesPanelAndDimmingAndOtherKeysGoOnToTheWindow)
{
    editor().logoButton.onClick();

    // Keys other than Escape return false, so JUCE passes them on to the parent components.
    EXPECT_FALSE (dialog().keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (isOpen());

    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (isOpen());
    EXPECT_FALSE (isDimmed());
}

TEST_F (AboutBox, theCloseBoxReactsOnlyInsideItsSquare)
{
    // Presses in panel coordinates. The close box is the half-open square x 307 to 328, y 12 to
    // 33: 306.9 and 328 across, or 33 down, miss, while (307, 12) and (327.9, 32.9) hit.
    const struct
    {
        float x, y;
        bool closes;
    } presses[] { { 170.0f, 150.0f, false }, { 328.0f, 20.0f, false }, { 320.0f, 33.0f, false }, { 306.9f, 20.0f, false },
                  { 307.0f, 12.0f, true }, { 327.9f, 32.9f, true } };

    for (const auto& press : presses)
    {
        editor().logoButton.onClick();
        click (editor(), inWindow (dialog(), press.x, press.y));

        // A hit must take the panel and the dimming away together; a miss leaves both, and the
        // next pass presses the logo again.
        EXPECT_EQ (! isOpen(), press.closes) << press.x << ", " << press.y;
        EXPECT_EQ (! isDimmed(), press.closes) << press.x << ", " << press.y;
    }
}

TEST_F (AboutBox, aPressOnTheDimmedWindowOnlyTakesTheDimmingAway)
{
    editor().logoButton.onClick();
    // A point on the bypass button in the 900 x 506 window, right of the centred panel, which
    // spans x 280 to 620.
    const juce::Point<float> bypassButton { 760.0f, 482.0f };

    // The first press lands on the dimming overlay, which swallows it: the dimming goes, but the
    // panel stays and the button underneath sees nothing.
    click (editor(), bypassButton);
    EXPECT_FALSE (isDimmed());
    EXPECT_TRUE (isOpen());
    EXPECT_FALSE (editor().bypassOverlay) << "the press went no further";

    click (editor(), bypassButton);
    EXPECT_TRUE (editor().bypassOverlay) << "the next press reaches the window's controls";
    EXPECT_TRUE (isOpen());

    // The logo again: dimmed again, and centred on the window's new size.
    editor().setSize (450, 253);
    editor().logoButton.onClick();
    EXPECT_TRUE (isDimmed());
    // (450 − 340) / 2 = 55 and floor((253 − 290) / 2) = −19, as in the first test.
    EXPECT_EQ (dialog().getPosition(), juce::Point<int> (55, -19));

    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (isOpen());
}

TEST_F (AboutBox, escapeClosesItWhereverTheFocusIsInTheWindow)
{
    // A press on the dimmed area takes the dimming away; the next press on
    // a control gives that control the keyboard focus.
    const struct
    {
        const char* what;
        juce::Point<float> press;
        std::function<juce::Component&()> control;
    } controls[] {
        { "A", { 670.0f, 38.0f }, [this]() -> juce::Component& { return editor().aButton; } },
        { "BYPASS", { 760.0f, 482.0f }, [this]() -> juce::Component& { return editor().bypassButton; } },
    };

    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.what);
        editor().logoButton.onClick();
        ASSERT_TRUE (dialog().hasKeyboardFocus (true));

        // (100, 300) lies left of the panel, so this press only clears the dimming, and the next
        // press reaches the control.
        click (editor(), { 100.0f, 300.0f });
        ASSERT_FALSE (isDimmed());
        click (editor(), c.press);
        ASSERT_TRUE (c.control().hasKeyboardFocus (false));
        ASSERT_TRUE (isOpen());

        // Escape is sent to the peer, not to the panel, so it starts from wherever the focus is;
        // true means something consumed it.
        EXPECT_TRUE (editor().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (isOpen());
        EXPECT_FALSE (isDimmed());

        // With the box closed, Escape is left to the host.
        EXPECT_FALSE (editor().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
    }
}

TEST_F (AboutBox, drawsItsBorderAndAGreyCloseBoxThatTurnsWhiteUnderTheMouse)
{
    editor().logoButton.onClick();
    const juce::Point<int> crossing { 317, 22 }; // where the two strokes of the X cross

    // Renders the panel alone, so pixel positions are panel-local; the border is checked one pixel
    // in from each side, at x 1 and 338 of 340.
    const auto idle = EditorTestSupport::render (dialog());
    EXPECT_EQ (idle.getPixelAt (crossing.x, crossing.y), juce::Colour (0xff888888));
    EXPECT_EQ (idle.getPixelAt (1, 145), juce::Colour (0xff7abec1)) << "border";
    EXPECT_EQ (idle.getPixelAt (338, 145), juce::Colour (0xff7abec1)) << "border";

    // Moving the mouse through the peer sets closeHovered, and the next render shows the X in
    // white instead of grey.
    moveTo (editor(), inWindow (dialog(), 317.0f, 22.0f));
    EXPECT_TRUE (dialog().closeHovered);
    EXPECT_EQ (EditorTestSupport::render (dialog()).getPixelAt (crossing.x, crossing.y), juce::Colours::white);

    moveTo (editor(), inWindow (dialog(), 200.0f, 150.0f));
    EXPECT_FALSE (dialog().closeHovered);
    EXPECT_EQ (EditorTestSupport::render (dialog()).getPixelAt (crossing.x, crossing.y), juce::Colour (0xff888888));
}

TEST_F (AboutBox, closingTheWindowWithTheBoxOpenIsSafeAndReopeningWorks)
{
    // Three rounds of opening the box, closing the window while the box shows, and building a new
    // window.
    for (int i = 0; i < 3; ++i)
    {
        editor().logoButton.onClick();
        ASSERT_TRUE (isOpen());

        // Messages are pumped before a new window is made, so work left queued by the close runs
        // while no window is open.
        window->close();
        pumpMessages (20);

        window = std::make_unique<OpenWindow> (processor);
        showOnDesktop (**window);
        EXPECT_EQ (editor().aboutDialog, nullptr) << "a reopened window starts without the box";
    }

    // After the rebuilds, the last window's logo still opens a box.
    editor().logoButton.onClick();
    EXPECT_TRUE (isOpen());
}
