// Undo, redo and A/B compare, driven through the real window as a user does:
// knob drags, wheel steps and double-clicks, switch clicks and oversampling
// picks, and clicks on UNDO, REDO, A and B.

#include "MouseGestures.h"
#include "ParameterIDs.h"
#include "WindowTestSupport.h"

#include <array>
#include <vector>

#include "TempHome.h"

using namespace WindowTestSupport;
using namespace MouseGestures;

namespace
{
    // The thirteen values compared by these checks, in the order Values stores them. sameValues
    // names a mismatch by its position in this list.
    constexpr const char* parameterIds[] { ParameterIDs::mix, ParameterIDs::input, ParameterIDs::threshold,
                                           ParameterIDs::ratio, ParameterIDs::attack, ParameterIDs::release,
                                           ParameterIDs::makeup, ParameterIDs::sideChainFilter, ParameterIDs::lift,
                                           ParameterIDs::autoGain, ParameterIDs::sideChain, ParameterIDs::transX,
                                           ParameterIDs::oversampling };

    using Values = std::array<float, std::size (parameterIds)>;

    Values valuesOf (OrvidAudioProcessor& processor)
    {
        Values values {};

        // Raw values are in each parameter's own units, so the 1e-4 tolerance in sameValues
        // applies to those units.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = processor.parameterState->getRawParameterValue (parameterIds[i])->load();

        return values;
    }

    ::testing::AssertionResult sameValues (const Values& actual, const Values& expected)
    {
        // Stops at the first parameter that is off by more than 1e-4 and names it, with both
        // values, in the failure message.
        for (size_t i = 0; i < actual.size(); ++i)
            if (std::abs (actual[i] - expected[i]) > 1.0e-4f)
                return ::testing::AssertionFailure() << parameterIds[i] << " is " << actual[i] << ", expected " << expected[i];

        return ::testing::AssertionSuccess();
    }

    /** Inside each switch's drawn picture: AUTO GAIN, SIDECHAIN, TRANS X. */
    constexpr juce::Point<float> switchPictures[] { { 442.0f, 196.0f }, { 744.0f, 155.0f }, { 108.0f, 310.0f } };

    /** The item the user picks in the oversampling menu; the menu sets it
        the same way, with the notification delivered afterwards. */
    void pickOversampling (Editor& window, int itemId)
    {
        window.oversamplingBox.setSelectedId (itemId);
        // Pumps messages so the box's notification is handled before the step checks the values
        // and buttons.
        pumpMessages (30);
    }

    enum class Action
    {
        drag,        // knob index, pixels up
        wheelUp,     // knob index
        doubleClick, // knob index
        press,       // knob index: pressed and let go without moving
        toggle,      // switch index
        oversampling, // item ID
        undo,
        redo
    };

    struct Step
    {
        Action action;
        int target;
        float pixels;
        int state; // index of the state expected afterwards; a new index is a new state
        bool undoEnabled, redoEnabled;
    };

    struct Sequence
    {
        const char* name;
        std::vector<Step> steps;
    };

    // Lets gtest print a sequence by its name in failure output.
    void PrintTo (const Sequence& s, std::ostream* os) { *os << s.name; }

    void perform (Editor& window, const Step& step)
    {
        // Knob targets index the window's knobs list, in the order the constants below name.
        const auto knob = [&] { return window.knobs()[(size_t) step.target]; };

        switch (step.action)
        {
            case Action::drag: dragUp (window, centreOf (window, *knob()), step.pixels); break;
            case Action::wheelUp: wheel (window, centreOf (window, *knob()), true); break;
            case Action::doubleClick: doubleClick (window, centreOf (window, *knob())); break;
            case Action::press: click (window, centreOf (window, *knob())); break;
            // Switch targets index switchPictures, because a click on a switch's drawn picture is
            // what toggles it.
            case Action::toggle: click (window, switchPictures[step.target]); break;
            case Action::oversampling: pickOversampling (window, step.target); break;
            case Action::undo: click (window, centreOf (window, window.undoButton)); break;
            case Action::redo: click (window, centreOf (window, window.redoButton)); break;
        }
    }

    // Indices into window.knobs(). They match the order of the knob help texts, where THRESHOLD is
    // knob 2.
    constexpr int threshold = 2, ratio = 3, input = 1, makeup = 6, lift = 8;
    // Indices into switchPictures.
    constexpr int autoGain = 0, sideChain = 1, transX = 2;
} // namespace

//==============================================================================
class EditSequence : public WindowFixture,
                     public ::testing::WithParamInterface<Sequence>
{
};

TEST_P (EditSequence, EachUndoGoesBackOneEditAndEachRedoForwardOne)
{
    OpenWindow window (processor);
    showOnDesktop (*window);

    // Opening the window is not an edit.
    EXPECT_FALSE (window->undoButton.isEnabled());
    EXPECT_FALSE (window->redoButton.isEnabled());

    // State 0 holds the values at opening. Each step either adds a new state or names an earlier
    // one.
    std::vector<Values> states { valuesOf (processor) };

    for (size_t i = 0; i < GetParam().steps.size(); ++i)
    {
        const auto& step = GetParam().steps[i];
        perform (*window, step);
        const auto now = valuesOf (processor);

        // A new index must change something, and it is then stored for later steps to return to.
        if (step.state == (int) states.size())
        {
            EXPECT_FALSE (sameValues (now, states.back())) << "step " << i << " changed nothing";
            states.push_back (now);
        }
        else
        {
            // Stops the run if a step names a state index that has not been recorded yet, which
            // would otherwise read past the vector.
            ASSERT_LT (step.state, (int) states.size());
            EXPECT_TRUE (sameValues (now, states[(size_t) step.state])) << "step " << i << ", expected state " << step.state;
        }

        // Button enablement is checked after every step, so a stray or missing undo point shows up
        // even when the values look right.
        EXPECT_EQ (window->undoButton.isEnabled(), step.undoEnabled) << "step " << i;
        EXPECT_EQ (window->redoButton.isEnabled(), step.redoEnabled) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (
    History, EditSequence,
    ::testing::Values (
        Sequence { "knobDrags",
                   { { Action::drag, threshold, 40, 1, true, false },
                     { Action::drag, threshold, 40, 2, true, false },
                     { Action::drag, ratio, 60, 3, true, false },
                     { Action::undo, 0, 0, 2, true, true },
                     { Action::undo, 0, 0, 1, true, true },
                     { Action::redo, 0, 0, 2, true, true },
                     { Action::redo, 0, 0, 3, true, false },
                     { Action::undo, 0, 0, 2, true, true },
                     { Action::undo, 0, 0, 1, true, true },
                     { Action::undo, 0, 0, 0, false, true },
                     { Action::redo, 0, 0, 1, true, true } } },
        Sequence { "switchesAndOversampling",
                   { { Action::toggle, autoGain, 0, 1, true, false },
                     { Action::oversampling, 3, 0, 2, true, false },
                     { Action::toggle, transX, 0, 3, true, false },
                     { Action::undo, 0, 0, 2, true, true },
                     { Action::undo, 0, 0, 1, true, true },
                     { Action::redo, 0, 0, 2, true, true },
                     { Action::undo, 0, 0, 1, true, true },
                     { Action::undo, 0, 0, 0, false, true },
                     { Action::redo, 0, 0, 1, true, true },
                     { Action::redo, 0, 0, 2, true, true },
                     { Action::redo, 0, 0, 3, true, false } } },
        Sequence { "aNewEditClearsRedo",
                   { { Action::drag, input, 30, 1, true, false },
                     { Action::toggle, sideChain, 0, 2, true, false },
                     { Action::undo, 0, 0, 1, true, true },
                     { Action::undo, 0, 0, 0, false, true },
                     { Action::drag, makeup, -30, 3, true, false },
                     { Action::undo, 0, 0, 0, false, true },
                     { Action::redo, 0, 0, 3, true, false },
                     { Action::oversampling, 2, 0, 4, true, false },
                     { Action::undo, 0, 0, 3, true, true },
                     { Action::toggle, autoGain, 0, 5, true, false },
                     { Action::undo, 0, 0, 3, true, true },
                     { Action::undo, 0, 0, 0, false, true } } },
        Sequence { "wheelDoubleClickAndPress",
                   { { Action::wheelUp, lift, 0, 1, true, false },
                     { Action::wheelUp, lift, 0, 2, true, false },
                     { Action::press, lift, 0, 2, true, false },
                     { Action::doubleClick, lift, 0, 0, true, false },
                     { Action::undo, 0, 0, 2, true, true },
                     { Action::press, threshold, 0, 2, true, true },
                     { Action::undo, 0, 0, 1, true, true },
                     { Action::undo, 0, 0, 0, false, true },
                     { Action::redo, 0, 0, 1, true, true },
                     { Action::redo, 0, 0, 2, true, true },
                     { Action::redo, 0, 0, 0, true, false } } }),
    [] (const ::testing::TestParamInfo<Sequence>& s) { return std::string (s.param.name); });

//==============================================================================
using History = WindowFixture;

TEST_F (History, KeepsTheFifteenNewestUndoPoints)
{
    OpenWindow window (processor);
    showOnDesktop (*window);

    const auto knob = centreOf (*window, *window->knob3Slider);
    std::vector<Values> states { valuesOf (processor) };

    // Sixteen drags alternate between 40 px up and 20 px down, so the value keeps moving.
    // states[i] holds the values after drag i.
    for (int i = 0; i < 16; ++i)
    {
        dragUp (*window, knob, i % 2 == 0 ? 40.0f : -20.0f);
        states.push_back (valuesOf (processor));
    }

    // Only fifteen undo points are kept, so the point before the first drag has been dropped.
    EXPECT_EQ (window->history.undoStack.size(), 15u);

    // Each undo steps back one drag, from states[15] down to states[1].
    for (int i = 15; i >= 1; --i)
    {
        ASSERT_TRUE (window->undoButton.isEnabled()) << i;
        click (*window, centreOf (*window, window->undoButton));
        EXPECT_TRUE (sameValues (valuesOf (processor), states[(size_t) i])) << "after undo to " << i;
    }

    // The first drag's starting point is gone.
    EXPECT_FALSE (window->undoButton.isEnabled());
    // All fifteen undone points are now redo points.
    EXPECT_EQ (window->history.redoStack.size(), 15u);
}

TEST_F (History, ABSlotsSwapTheWholeStateWithoutRecordingUndoPoints)
{
    Values slotA, slotB;

    {
        OpenWindow window (processor);
        showOnDesktop (*window);
        const auto a = centreOf (*window, window->aButton);
        const auto b = centreOf (*window, window->bButton);

        dragUp (*window, centreOf (*window, *window->knob3Slider), 40.0f);
        slotA = valuesOf (processor);

        // The first B keeps the current state, which slot A now holds too.
        click (*window, b);
        EXPECT_TRUE (sameValues (valuesOf (processor), slotA));
        EXPECT_FALSE (window->history.showingA);

        dragUp (*window, centreOf (*window, *window->knob4Slider), 60.0f);
        click (*window, switchPictures[autoGain]);
        pickOversampling (*window, 4);
        slotB = valuesOf (processor);
        const auto undoPoints = window->history.undoStack.size();
        // Four undo points: the first THRESHOLD drag, the second knob drag, the AUTO GAIN click
        // and the oversampling pick.
        ASSERT_EQ (undoPoints, 4u);

        // A restores slot A and keeps the edits as slot B; the switch and box
        // it moves record nothing.
        click (*window, a);
        EXPECT_TRUE (sameValues (valuesOf (processor), slotA));
        EXPECT_EQ (window->history.undoStack.size(), undoPoints);
        EXPECT_FALSE (window->redoButton.isEnabled());

        // Pressing the slot already shown changes nothing.
        click (*window, a);
        EXPECT_TRUE (sameValues (valuesOf (processor), slotA));

        // The slot's state is where the next edit's undo returns to.
        dragUp (*window, centreOf (*window, *window->knob7Slider), -30.0f);
        click (*window, centreOf (*window, window->undoButton));
        EXPECT_TRUE (sameValues (valuesOf (processor), slotA));

        click (*window, b);
        EXPECT_TRUE (sameValues (valuesOf (processor), slotB));
        click (*window, b);
        EXPECT_TRUE (sameValues (valuesOf (processor), slotB));
        // Switching slots any number of times adds no undo points.
        EXPECT_EQ (window->history.undoStack.size(), undoPoints);
    }

    // A reopened window starts afresh: slot A is the state at opening.
    OpenWindow reopened (processor);
    showOnDesktop (*reopened);
    EXPECT_TRUE (reopened->history.showingA);
    EXPECT_FALSE (reopened->history.stateBValid);
    EXPECT_TRUE (reopened->history.undoStack.empty());
    EXPECT_FALSE (reopened->undoButton.isEnabled());
    EXPECT_FALSE (reopened->redoButton.isEnabled());

    // The processor still holds slot B's values, which are also the opening state and therefore
    // slot A. So B keeps the current values, and A shows the same values.
    click (*reopened, centreOf (*reopened, reopened->bButton));
    EXPECT_TRUE (sameValues (valuesOf (processor), slotB));
    click (*reopened, centreOf (*reopened, reopened->aButton));
    EXPECT_TRUE (sameValues (valuesOf (processor), slotB));
}

TEST_F (History, APresetStepOrChoiceIsOneEditAndALoadRecordsNothingWhileItRuns)
{
    // A preset that differs in switches, oversampling and a knob.
    const auto set = [this] (const char* id, float value)
    {
        // Sets a parameter in its own units by converting to the 0..1 range that the host
        // interface takes.
        auto* parameter = processor.parameterState->getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };

    const auto preset = TempHome::folder().getChildFile ("History.rcp");
    set (ParameterIDs::autoGain, 1.0f);
    set (ParameterIDs::sideChain, 1.0f);
    set (ParameterIDs::oversampling, 3.0f);
    set (ParameterIDs::threshold, 5.0f);
    // The preset stores the switched-on values. The parameters are then set to other values, so
    // loading the preset is a visible change.
    ASSERT_TRUE (processor.presetManager->savePresetInternal (preset));
    set (ParameterIDs::autoGain, 0.0f);
    set (ParameterIDs::sideChain, 0.0f);
    set (ParameterIDs::oversampling, 0.0f);
    set (ParameterIDs::threshold, -10.0f);

    OpenWindow window (processor);
    showOnDesktop (*window);
    const auto before = valuesOf (processor);

    // PREV and NEXT record their point before the load.
    const auto step = [&]
    {
        // Records the undo point first, then holds the history's ScopedRestore during the load, so
        // the load's parameter changes add no further points.
        window->saveUndoState();
        palvane::license::StateHistory::ScopedRestore loading (window->history);
        ASSERT_TRUE (processor.presetManager->loadPreset (preset));
    };

    step();
    const auto loaded = valuesOf (processor);
    ASSERT_FALSE (sameValues (loaded, before));
    // The whole load adds exactly one undo point.
    EXPECT_EQ (window->history.undoStack.size(), 1u);

    click (*window, centreOf (*window, window->undoButton));
    EXPECT_TRUE (sameValues (valuesOf (processor), before));
    EXPECT_FALSE (window->undoButton.isEnabled());
    click (*window, centreOf (*window, window->redoButton));
    EXPECT_TRUE (sameValues (valuesOf (processor), loaded));

    // A load chosen in the browser is one edit too, and the next edit
    // returns to the state it brought.
    click (*window, centreOf (*window, window->undoButton));
    // The browser's selection callback is called directly after an undo, so it loads on top of the
    // pre-load state and leaves exactly one undo point.
    window->presetSelector->selector.onPresetSelected (0, preset);
    EXPECT_TRUE (sameValues (valuesOf (processor), loaded));
    EXPECT_EQ (window->history.undoStack.size(), 1u);

    dragUp (*window, centreOf (*window, *window->knob3Slider), -40.0f);
    click (*window, centreOf (*window, window->undoButton));
    // The undo after the drag lands on the loaded preset, and one more undo reaches the state
    // before any load.
    EXPECT_TRUE (sameValues (valuesOf (processor), loaded));
    click (*window, centreOf (*window, window->undoButton));
    EXPECT_TRUE (sameValues (valuesOf (processor), before));
    EXPECT_FALSE (window->undoButton.isEnabled());
}
