// The preset bar's heart, "<", ">", "+" and "−" buttons on the real window
// and a real preset folder: stepping with wrap-around, favourites, saving
// and deleting through their dialogs, refusals and failures the user is
// told about, and closing the window while a dialog is open. Last, the
// screenshots of the dialogs and the about box.

#include "EditorTestSupport.h"
#include "ParameterIDs.h"
#include "PresetFiles.h"
#include "WindowTestSupport.h"
#include "WriteFailures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace WindowTestSupport;

namespace
{
    /** Every file and folder under the folder, relative paths with sizes. */
    juce::StringArray treeOf (const juce::File& folder)
    {
        // Collects one entry per file or folder. Comparing two snapshots then shows any file
        // added, removed or changed in size.
        juce::StringArray paths;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            paths.add (entry.getFile().getRelativePathFrom (folder) + " " + juce::String (entry.getFileSize()));

        // Sorting with case counted (false means case is not ignored) makes the list independent
        // of the iterator's order, so two snapshots of an unchanged tree compare equal.
        paths.sort (false);
        return paths;
    }

    // loadFileAsString gives an empty string for a file that is missing or cannot be read, so
    // favourites() reads as "" before Favorites.txt exists.
    juce::String textOf (const juce::File& file) { return file.loadFileAsString(); }

    /** The threshold a preset file holds; NaN when it holds none. */
    float thresholdIn (const juce::File& file)
    {
        // Takes the first PARAM child whose id is the threshold's. A file that does not parse as
        // XML falls through to NaN.
        if (const auto xml = juce::XmlDocument::parse (file))
            for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                if (param->getStringAttribute ("id") == ParameterIDs::threshold)
                    return (float) param->getDoubleAttribute ("value");

        // NaN equals nothing, so EXPECT_FLOAT_EQ against it fails when the file is missing or
        // holds no threshold.
        return std::numeric_limits<float>::quiet_NaN();
    }
} // namespace

//==============================================================================
/** A window on a processor whose preset folder holds only what the test
    writes into it. */
class PresetBar : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first; the preset folder and the window below depend on its
        // processor.
        WindowFixture::SetUp();
        installHostXErrorHandler(); // the dialogs are desktop windows
        root = processor.presetManager->presetRoot;
        // Wiping and recreating the root before the window opens means the browser starts from an
        // empty folder, and every file a test sees is one it wrote.
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.createDirectory().wasOk());
        // Created after the folder is emptied, so the window's preset list reflects only this
        // test's files.
        window = std::make_unique<OpenWindow> (processor);
    }

    void TearDown() override
    {
        // The window goes first, which dismisses any open dialog. The message pump then lets
        // queued dialog results arrive before the folder they might touch is deleted.
        window.reset();
        pumpMessages (20);
        root.deleteRecursively();
        WindowFixture::TearDown();
    }

    // (*window)-> reaches the editor through OpenWindow; the bar is the object whose openDialog()
    // the tests inspect.
    palvane::license::PresetBarActions& bar() { return *(*window)->presetBar; }
    // nullptr whenever no preset-bar dialog is open, which many tests assert after a dialog should
    // have gone.
    palvane::license::PresetDialog* dialog() { return bar().openDialog(); }

    void setThreshold (float value)
    {
        auto* parameter = processor.parameterState->getParameter (ParameterIDs::threshold);
        // setValueNotifyingHost takes a normalised 0 to 1 value, so the plain threshold is
        // converted through the parameter's own range first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Reads the plain (not normalised) value the audio side sees. Comparisons use 1.0e-3 because
    // converting to and from 0 to 1 can round.
    float threshold() { return processor.parameterState->getRawParameterValue (ParameterIDs::threshold)->load(); }

    /** The threshold as an edit that has ended, the way a knob let go leaves it. */
    void editThreshold (float value)
    {
        // The edit is settled right after it is set, so a later count of undo points includes this
        // edit and does not change under the test.
        setThreshold (value);
        (*window)->history.settle();
    }

    // The size of the history's undo stack; tests compare it before and after one action to show
    // that the action adds exactly one point, or none.
    size_t undoPoints() { return (*window)->history.undoStack.size(); }

    /** A preset holding the threshold, at a path relative to the root; it
        becomes the current preset. */
    void writePreset (const char* path, float value)
    {
        // The threshold is set before saving, so each file holds a distinct value by which later
        // loads can be recognised.
        setThreshold (value);
        const auto file = root.getChildFile (path);
        // Creates nested folders such as Bus/Deep, so any relative path can be written.
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (processor.presetManager->savePresetInternal (file)) << path;
    }

    /** Takes the stored name out of a preset file, or leaves it empty. */
    static void storeNoName (const juce::File& file, bool keepEmptyAttribute)
    {
        // Rewrites the saved XML in place. Both variants (attribute removed, or attribute empty)
        // are run by the test for a preset that stores no name.
        const auto xml = juce::XmlDocument::parse (file);
        ASSERT_NE (xml, nullptr);

        if (keepEmptyAttribute)
            xml->setAttribute (StateIDs::currentPreset, "");
        else
            xml->removeAttribute (StateIDs::currentPreset);

        ASSERT_TRUE (xml->writeTo (file));
    }

    /** Chooses a preset in the browser's menu. */
    void choose (const char* path) { (*window)->presetSelector->selector.onPresetSelected (0, root.getChildFile (path)); }

    /** The file that the menu marks as current, relative to the root; empty
        when it marks none. */
    juce::String markedFile()
    {
        // currentPresetIndex is looked up in each category's presetIndices, and the presetFiles
        // entry at the same position is returned. A file that no category lists, such as
        // Bus/Deep/Pad.rcp, gives an empty result.
        const auto& selector = (*window)->presetSelector->selector;

        for (const auto& category : selector.categories)
            for (size_t i = 0; i < category.presetIndices.size(); ++i)
                if (category.presetIndices[i] == selector.currentPresetIndex)
                    return category.presetFiles[i].getRelativePathFrom (root);

        return {};
    }

    // Reads the name stored in the state tree; a missing property converts to an empty string.
    juce::String currentName() { return processor.parameterState->state[StateIDs::currentPreset].toString(); }

    /** Clicks NEXT once for each threshold in afterNext, expecting that
        threshold after each click, then PREV the same way. */
    void stepsGive (const std::vector<float>& afterNext, const std::vector<float>& afterPrev)
    {
        // Runs the NEXT list first and then the PREV list, so PREV starts from where the NEXT
        // round ended.
        const std::pair<juce::Button*, const std::vector<float>*> rounds[] {
            { &(*window)->nextButton, &afterNext },
            { &(*window)->prevButton, &afterPrev },
        };

        for (const auto& [button, thresholds] : rounds)
        {
            for (size_t click = 0; click < thresholds->size(); ++click)
            {
                button->onClick();
                // An ASSERT here returns only from this helper, so callers that must stop on a
                // failure wrap the call in ASSERT_NO_FATAL_FAILURE. The message names the button,
                // the click number and the current name.
                ASSERT_NEAR (threshold(), (*thresholds)[click], 1.0e-3f)
                    << button->getButtonText() << " click " << click + 1 << ", now on \"" << currentName() << "\"";
            }
        }
    }

    void setCurrentName (const juce::String& name)
    {
        // Passing no UndoManager means the tree itself records no undo step for the change; only
        // the name changes, and no preset is loaded.
        processor.parameterState->state.setProperty (StateIDs::currentPreset, name, nullptr);
    }

    // A missing property converts to false.
    bool modifiedFlag() { return (bool) processor.parameterState->state[StateIDs::presetModified]; }

    // Favorites.txt sits at the root, one relative path per line, each ending in CRLF. It reads as
    // "" when the file is missing.
    juce::String favourites() { return textOf (root.getChildFile ("Favorites.txt")); }

    /** The presets of the browser's "Favorites" category, "|" between them. */
    std::string favouritesCategory()
    {
        // Returns "" when there is no Favorites category; a list of one name gives that name
        // alone, with no separator.
        for (const auto& category : (*window)->presetSelector->selector.categories)
            if (category.name == "Favorites")
                return category.presetNames.joinIntoString ("|").toStdString();

        return {};
    }

    /** Presses a dialog button as a user would and lets the result arrive. */
    void press (const juce::String& buttonText)
    {
        ASSERT_NE (dialog(), nullptr);
        // Found by its text. A missing button is reported with the text it was looked up by.
        auto* button = dialog()->findButton (buttonText);
        ASSERT_NE (button, nullptr) << buttonText;
        ASSERT_TRUE (button->isEnabled()) << buttonText;
        // onClick is called directly, so the handler runs now instead of through a queued click.
        // Calling it this way ignores whether the button is enabled, which is why the assert above
        // checks that first.
        button->onClick();
        awaitResult();
    }

    void pressEscape()
    {
        ASSERT_NE (dialog(), nullptr);
        // keyPressed returns true only if the dialog handles Escape itself, so the check fails if
        // the key would pass through to the window.
        EXPECT_TRUE (static_cast<juce::Component*> (dialog())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        awaitResult();
    }

    /** A dialog that has left its modal state hands its result over later,
        from the message loop; one that stays open has nothing to hand over. */
    void awaitResult()
    {
        // A dialog that stays open after a refused name is still modal, so the wait ends at once
        // and the test can read its new message.
        pumpUntil ([this] { return dialog() == nullptr || dialog()->isCurrentlyModal (false); });
    }

    /** Opens the save dialog, types the name and presses Save. */
    void saveAs (const juce::String& typed)
    {
        (*window)->saveButton.onClick();
        ASSERT_NE (dialog(), nullptr);
        // The typed text replaces the offered name entirely, so an empty string tests an empty
        // name.
        dialog()->getTextEditor ("name")->setText (typed);
        press ("Save");
    }

    // The message of a save dialog that has refused nothing yet; a refusal shows another message,
    // which aRefusedNameWritesNothingAndTheDialogSaysWhy checks.
    static constexpr const char* savePrompt = "Enter preset name:";

    // A copy of the preset root taken in SetUp, used to build every path in the tests.
    juce::File root;
    // Held by pointer so that a test can close the window and open a new one on the same
    // processor.
    std::unique_ptr<OpenWindow> window;
};

//==============================================================================
struct StepCase
{
    const char* current;
    // Negative means PREV, any other value NEXT, both in the test and in PrintTo.
    int direction;
    const char* loaded;
};

// gtest calls this to print a case's parameter, so a failure reads "NEXT from "A" loads B" and not
// as raw bytes.
void PrintTo (const StepCase& c, std::ostream* os)
{
    *os << (c.direction < 0 ? "PREV" : "NEXT") << " from \"" << c.current << "\" loads " << c.loaded;
}

class PresetSteps : public PresetBar, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P (PresetSteps, walkTheFlatListAndWrapAtBothEnds)
{
    // Flat order: the root's presets, then the User folder's.
    writePreset ("A.rcp", 1.0f);
    // C is written last, but the name set below overrides which preset is current before the step.
    writePreset ("B.rcp", 2.0f);
    writePreset ("User/C.rcp", 3.0f);
    // Maps each expected name to the threshold its file holds, so the loaded preset can be checked
    // by value as well as by name.
    const std::map<juce::String, float> thresholds { { "A", 1.0f }, { "B", 2.0f }, { "C", 3.0f } };

    setCurrentName (GetParam().current);
    // A settled threshold of 9 that no preset holds makes both the load and the undo back to it
    // visible.
    editThreshold (9.0f);
    const auto pointsBefore = undoPoints();

    (GetParam().direction < 0 ? (*window)->prevButton : (*window)->nextButton).onClick();

    // Names are file names without the extension, as the table gives them.
    EXPECT_EQ (currentName(), GetParam().loaded);
    EXPECT_NEAR (threshold(), thresholds.at (GetParam().loaded), 1.0e-3f);
    EXPECT_EQ (dialog(), nullptr);

    // The step is one edit: UNDO goes back to the state before the load.
    EXPECT_EQ (undoPoints(), pointsBefore + 1);
    (*window)->undoButton.onClick();
    // One UNDO restores the threshold and the name together, the whole state from before the step.
    EXPECT_NEAR (threshold(), 9.0f, 1.0e-3f);
    EXPECT_EQ (currentName(), GetParam().current);
}

// Wrap cases: NEXT from C gives A and PREV from A gives C. An empty or unknown name ("Gone")
// starts NEXT at the first preset, A, and PREV at the last, C.
INSTANTIATE_TEST_SUITE_P (Steps, PresetSteps,
                          ::testing::Values (StepCase { "A", 1, "B" }, StepCase { "B", 1, "C" }, StepCase { "C", 1, "A" },
                                             StepCase { "A", -1, "C" }, StepCase { "C", -1, "B" }, StepCase { "B", -1, "A" },
                                             StepCase { "", 1, "A" }, StepCase { "", -1, "C" },
                                             StepCase { "Gone", 1, "A" }, StepCase { "Gone", -1, "C" }));

TEST_F (PresetBar, withOnePresetBothDirectionsReloadIt)
{
    // The single preset is also the current one, so both buttons step from it onto itself.
    writePreset ("Only.rcp", 4.0f);

    for (auto* button : { &(*window)->prevButton, &(*window)->nextButton })
    {
        // Moving the threshold to 9 before each click shows that the click really reloads the file
        // (threshold 4 again) and is not a no-op.
        editThreshold (9.0f);
        button->onClick();
        EXPECT_NEAR (threshold(), 4.0f, 1.0e-3f);
        EXPECT_EQ (currentName(), "Only");
    }

}

TEST_F (PresetBar, withNoPresetNothingLoadsAndNothingIsLeftToUndo)
{
    // "Kept" names no file in the empty folder, so there is nothing to step to.
    setCurrentName ("Kept");
    editThreshold (9.0f);
    const auto pointsBefore = undoPoints();

    (*window)->nextButton.onClick();

    EXPECT_EQ (currentName(), "Kept");
    EXPECT_FLOAT_EQ (threshold(), 9.0f);
    // No load means no undo point is added, and no dialog is shown either.
    EXPECT_EQ (undoPoints(), pointsBefore);
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (PresetBar, aPresetThatDoesNotLoadIsSteppedOverAndNoneLoadingIsShown)
{
    writePreset ("A.rcp", 1.0f);
    writePreset ("C.rcp", 3.0f);
    // The file is present but is not XML, so loading it fails and the step moves on to C.
    ASSERT_TRUE (root.getChildFile ("B.rcp").replaceWithText ("not a preset"));
    setCurrentName ("A");

    (*window)->nextButton.onClick();
    EXPECT_EQ (currentName(), "C");
    EXPECT_EQ (dialog(), nullptr);

    ASSERT_TRUE (root.getChildFile ("A.rcp").replaceWithText ("not a preset"));
    ASSERT_TRUE (root.getChildFile ("C.rcp").replaceWithText ("not a preset"));
    // After NEXT the current preset is C; with every file now unreadable, the step finds none that
    // loads.
    setThreshold (9.0f);
    (*window)->nextButton.onClick();

    // A load that fails on every file leaves the parameters as they were.
    EXPECT_FLOAT_EQ (threshold(), 9.0f);
    ASSERT_NE (dialog(), nullptr) << "the user is told that nothing loaded";
    EXPECT_EQ (dialog()->getName(), "Load Preset");
    // The only button of this dialog; pressing it closes the dialog, as the next line checks.
    press ("OK");
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (PresetBar, stepsGoRoundEveryFileWhateverNamesTheFilesCarry)
{
    // Odd.rcp carries the name Other; Pad is at the root and, once the user
    // has saved it again under the name offered, in the User folder.
    writePreset ("A.rcp", 1.0f);
    // Saved as Other.rcp, so the file stores the name Other, then moved to Odd.rcp: its file name
    // and its stored name differ.
    writePreset ("Other.rcp", 5.0f);
    ASSERT_TRUE (root.getChildFile ("Other.rcp").moveFileTo (root.getChildFile ("Odd.rcp")));
    writePreset ("Pad.rcp", 2.0f);
    // Threshold 4 goes only into User/Pad.rcp, which saveAs writes because the Pad at the root is
    // not in the User folder.
    setThreshold (4.0f);
    saveAs ("Pad");
    ASSERT_TRUE (root.getChildFile ("User/Pad.rcp").existsAsFile());

    // Flat order: A, Odd, Pad, User/Pad. Two rounds each way from User/Pad.
    stepsGive ({ 1.0f, 5.0f, 2.0f, 4.0f, 1.0f, 5.0f, 2.0f, 4.0f },
               { 2.0f, 5.0f, 1.0f, 4.0f, 2.0f, 5.0f, 1.0f, 4.0f });
}

TEST_F (PresetBar, theHeartAndDeleteTakeTheFileLastLoadedOrSavedWhileItStillStandsForTheName)
{
    const struct
    {
        const char* what;
        std::function<void()> between;
        // Relative to the root, as Favorites.txt and the delete message both give it.
        const char* file; // the one the heart marks and DELETE names
    } cases[] {
        { "just saved", [] {}, "User/Pad.rcp" },
        { "an undo in the window", [this]
          {
              // A knob turned and let go, then taken back.
              (*window)->history.settle();
              (*window)->history.saveUndoState();
              // Settling and saving an undo state first gives the edit a point to go back to, so
              // the UNDO below returns the threshold from 9 to 1.
              editThreshold (9.0f);
              (*window)->undoButton.onClick();
              EXPECT_NEAR (threshold(), 1.0f, 1.0e-3f);
          },
          "User/Pad.rcp" },
        { "the host restores a state", [this]
          {
              juce::MemoryBlock blob;
              processor.getStateInformation (blob);
              // Round-trips the processor's state through a memory block, as a host restoring a
              // session does; the name survives but the file that was last loaded or saved is no
              // longer known.
              processor.setStateInformation (blob.getData(), (int) blob.getSize());
          },
          "Bus/Pad.rcp" },
        { "the file deleted outside", [this] { ASSERT_TRUE (root.getChildFile ("User/Pad.rcp").deleteFile()); }, "Bus/Pad.rcp" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case starts from a fresh folder holding the root Pad (threshold 1) and Bus/Pad
        // (2). Loading the root Pad and saving it as Pad then writes User/Pad with threshold 1.
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.createDirectory().wasOk());
        writePreset ("Pad.rcp", 1.0f);
        writePreset ("Bus/Pad.rcp", 2.0f);
        processor.presetManager->loadPreset (root.getChildFile ("Pad.rcp"));
        saveAs ("Pad");
        ASSERT_EQ (dialog(), nullptr);

        // Otherwise the name decides, and the menu marks the last Pad.
        c.between();
        // The name stays Pad in every case; only the file it stands for differs.
        ASSERT_EQ (currentName(), "Pad");

        (*window)->heartButton.onClick();
        EXPECT_EQ (favourites(), juce::String (c.file) + "\r\n");
        (*window)->heartButton.onClick();
        // A second heart takes the line away again, leaving the file empty rather than removing
        // it.
        EXPECT_EQ (favourites(), "");

        (*window)->deleteButton.onClick();
        ASSERT_NE (dialog(), nullptr);
        EXPECT_TRUE (dialog()->shownMessage().contains (c.file)) << dialog()->shownMessage();
        press ("Delete");
        EXPECT_FALSE (root.getChildFile (c.file).exists());
        // Only the file the case names is deleted; the root Pad remains each time.
        EXPECT_TRUE (root.getChildFile ("Pad.rcp").existsAsFile());
    }
}

TEST_F (PresetBar, aPresetThatStoresNoNameIsSteppedOnceARoundAndTheHeartAndDeleteActOnIt)
{
    for (const bool emptyAttribute : { false, true })
    {
        SCOPED_TRACE (emptyAttribute ? "an empty stored name" : "no stored name");
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.createDirectory().wasOk());
        writePreset ("A.rcp", 1.0f);
        writePreset ("B.rcp", 2.0f);
        storeNoName (root.getChildFile ("B.rcp"), emptyAttribute);
        writePreset ("C.rcp", 3.0f);
        // Default is written last, so it is current when the steps begin.
        writePreset ("Default.rcp", 4.0f);

        // Flat order: A, B, C, Default; two rounds each way from Default.
        ASSERT_NO_FATAL_FAILURE (stepsGive ({ 1.0f, 2.0f, 3.0f, 4.0f, 1.0f, 2.0f, 3.0f, 4.0f },
                                            { 3.0f, 2.0f, 1.0f, 4.0f, 3.0f, 2.0f, 1.0f, 4.0f }));

        // On B, which leaves the name empty, the menu, the heart and DELETE
        // all take B.rcp.
        (*window)->prevButton.onClick();
        (*window)->prevButton.onClick();
        // Two PREVs from Default pass C and land on B, which leaves the name empty.
        ASSERT_EQ (currentName(), "");
        EXPECT_EQ (markedFile(), "B.rcp");

        (*window)->heartButton.onClick();
        EXPECT_EQ (favourites(), "B.rcp\r\n");
        EXPECT_TRUE ((*window)->heartButton.isFavorite);
        (*window)->heartButton.onClick();
        EXPECT_EQ (favourites(), "");

        (*window)->deleteButton.onClick();
        ASSERT_NE (dialog(), nullptr);
        // With no stored name, the dialog names B by its file name.
        EXPECT_TRUE (dialog()->shownMessage().startsWith ("Delete \"B\"?")) << dialog()->shownMessage();
        press ("Delete");
        EXPECT_EQ (dialog(), nullptr);
        EXPECT_FALSE (root.getChildFile ("B.rcp").exists());
        // The empty Favorites.txt stays behind after the heart is toggled twice, which makes four
        // entries.
        EXPECT_EQ (treeOf (root).size(), 4) << "A, C, Default and Favorites.txt";
    }
}

TEST_F (PresetBar, theMenuMarksTheFileTheHeartAndDeleteActOnAmongFilesOfOneName)
{
    // Bus/Deep/Pad is written last and so is current (threshold 7) when the steps begin.
    writePreset ("Pad.rcp", 5.0f);
    writePreset ("User/Pad.rcp", 6.0f);
    writePreset ("Bus/Deep/Pad.rcp", 7.0f); // listed by no menu category

    // Flat order: Pad, User/Pad, Bus/Deep/Pad; each step below starts where
    // the one before it ended.
    const struct
    {
        const char* what;
        std::function<void()> action;
        float threshold;
        const char* file; // the current file
        const char* marked;
    } steps[] {
        { "NEXT wraps round to the root Pad", [this] { (*window)->nextButton.onClick(); }, 5.0f, "Pad.rcp", "Pad.rcp" },
        { "the User Pad chosen in the menu", [this] { choose ("User/Pad.rcp"); }, 6.0f, "User/Pad.rcp", "User/Pad.rcp" },
        { "NEXT to the Pad no category lists", [this] { (*window)->nextButton.onClick(); }, 7.0f, "Bus/Deep/Pad.rcp", "" },
        { "NEXT wraps round again", [this] { (*window)->nextButton.onClick(); }, 5.0f, "Pad.rcp", "Pad.rcp" },
    };

    // Each step checks the threshold, then the mark, then toggles the heart on and off, leaving
    // favourites empty before the next step.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        ASSERT_NEAR (threshold(), step.threshold, 1.0e-3f);
        EXPECT_EQ (markedFile(), step.marked);

        (*window)->heartButton.onClick();
        EXPECT_EQ (favourites(), juce::String (step.file) + "\r\n");
        // A heart click must not move the menu's mark, even where the mark is empty.
        EXPECT_EQ (markedFile(), step.marked) << "after the heart";
        (*window)->heartButton.onClick();
        EXPECT_EQ (favourites(), "");
    }

    (*window)->deleteButton.onClick();
    // After the last step the current file is the root Pad, so only it is deleted.
    press ("Delete");
    EXPECT_FALSE (root.getChildFile ("Pad.rcp").exists());
    EXPECT_TRUE (root.getChildFile ("User/Pad.rcp").existsAsFile());
}

TEST_F (PresetBar, undoAndTheABSlotsBringBackTheFileWithTheStateItBelongsTo)
{
    const struct
    {
        const char* what;
        std::function<void()> before, back;
    } cases[] {
        { "UNDO", [] {}, [this] { (*window)->undoButton.onClick(); } },
        { "B, then A", [this] { (*window)->bButton.onClick(); }, [this] { (*window)->aButton.onClick(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.createDirectory().wasOk());
        writePreset ("Pad.rcp", 5.0f);
        // Two files of one name: the state alone cannot tell the two Pads apart.
        writePreset ("User/Pad.rcp", 6.0f);

        choose ("Pad.rcp");
        // For the slot case, B is clicked before the step and A after it. The UNDO case does
        // nothing here.
        c.before();
        (*window)->nextButton.onClick();
        ASSERT_NEAR (threshold(), 6.0f, 1.0e-3f);
        // NEXT from the root Pad goes to User/Pad (threshold 6).
        ASSERT_EQ (markedFile(), "User/Pad.rcp");

        c.back();
        ASSERT_NEAR (threshold(), 5.0f, 1.0e-3f);
        // Going back must restore the root Pad as the current file as well as its threshold 5, so
        // that the heart and DELETE act on Pad.rcp.
        EXPECT_EQ (markedFile(), "Pad.rcp");

        (*window)->heartButton.onClick();
        EXPECT_EQ (favourites(), "Pad.rcp\r\n");
        EXPECT_TRUE ((*window)->heartButton.isFavorite);
        (*window)->heartButton.onClick();

        (*window)->deleteButton.onClick();
        press ("Delete");
        EXPECT_FALSE (root.getChildFile ("Pad.rcp").exists());
        // Deleting the root Pad leaves the User Pad untouched.
        EXPECT_TRUE (root.getChildFile ("User/Pad.rcp").existsAsFile());
    }
}

//==============================================================================
TEST_F (PresetBar, theHeartTogglesTheFileTheMenuMarksAsCurrent)
{
    writePreset ("A.rcp", 1.0f);
    writePreset ("Pad.rcp", 2.0f);
    // User/Pad is written last, so with the name Pad the menu marks the User one.
    writePreset ("User/Pad.rcp", 3.0f);
    auto& heart = (*window)->heartButton;

    const struct
    {
        const char* current;
        const char* favouritesAfter;
        bool markAfter;
    } clicks[] {
        { "A", "A.rcp\r\n", true },
        { "A", "", false },
        { "Pad", "User/Pad.rcp\r\n", true },     // the User one, as the menu marks it
        { "", "User/Pad.rcp\r\n", false },       // no current preset: nothing changes
        { "Pad", "", false },
    };

    for (const auto& click : clicks)
    {
        // Only the name changes between clicks; which file the heart acts on follows from it.
        setCurrentName (click.current);
        heart.onClick();
        EXPECT_EQ (favourites(), click.favouritesAfter) << "after a click on \"" << click.current << "\"";
        EXPECT_EQ (heart.isFavorite, click.markAfter) << "after a click on \"" << click.current << "\"";
    }
}

TEST_F (PresetBar, aFavoritesFileThatCannotBeChangedIsReported)
{
    writePreset ("A.rcp", 1.0f);
    writePreset ("B.rcp", 2.0f);
    setCurrentName ("A");
    auto& heart = (*window)->heartButton;

    // Unreadable: a folder where the file should be. Nothing changes.
    const auto favourites = root.getChildFile ("Favorites.txt");
    // A folder named Favorites.txt cannot be read as the file.
    ASSERT_TRUE (favourites.createDirectory().wasOk());
    heart.onClick();
    EXPECT_FALSE (heart.isFavorite);
    ASSERT_NE (dialog(), nullptr) << "the user is told";
    EXPECT_EQ (dialog()->getName(), "Favorites");
    press ("OK");
    // The failed click leaves the folder in place; nothing is removed or replaced.
    EXPECT_TRUE (favourites.isDirectory());

    // Readable but not writable: in a read-only folder, or itself read-only.
    // Neither the heart nor the browser shows a change that is not in the file.
    ASSERT_TRUE (favourites.deleteRecursively());
    setCurrentName ("A");
    // With the folder gone, the heart writes the file afresh, holding A alone.
    heart.onClick();
    ASSERT_EQ (favourites.loadFileAsString(), "A.rcp\r\n");
    ASSERT_EQ (favouritesCategory(), "A");

    for (const auto* current : { "B", "A" })
    {
        SCOPED_TRACE (current);
        setCurrentName (current);
        (*window)->updateHeartButton();
        const auto markBefore = heart.isFavorite;

        {
            // Held only for the click; leaving the block restores the folder before the file is
            // read back.
            WriteFailures::ReadOnlyFolder readOnly (root);
            heart.onClick();
        }
        EXPECT_EQ (favourites.loadFileAsString(), "A.rcp\r\n");
        EXPECT_EQ (heart.isFavorite, markBefore);
        EXPECT_EQ (favouritesCategory(), "A");
        ASSERT_NE (dialog(), nullptr) << "the user is told";
        press ("OK");

        {
            WriteFailures::ReadOnlyFile readOnly (favourites);
            ASSERT_TRUE (readOnly.holds()) << "the file is read-only for this thread";
            heart.onClick();
            // The file's own mode must be 0444 after the failed click, so the heart's write path
            // did not change the file's permissions.
            EXPECT_EQ (readOnly.mode(), (mode_t) 0444) << "the file keeps its mode";
        }
        EXPECT_EQ (favourites.loadFileAsString(), "A.rcp\r\n");
        EXPECT_EQ (heart.isFavorite, markBefore);
        EXPECT_EQ (favouritesCategory(), "A");
        ASSERT_NE (dialog(), nullptr) << "the user is told";
        EXPECT_EQ (dialog()->getName(), "Favorites");
        press ("OK");
    }

    // The browser's submenu hearts tell the user the same way.
    auto& selector = (*window)->presetSelector->selector;
    // Opens the browser menu so that a submenu and its heart callback exist.
    selector.showMenu();
    ASSERT_NE (selector.menu->subMenu, nullptr);
    ASSERT_NE (selector.menu->subMenu->onHeartClicked, nullptr);
    {
        WriteFailures::ReadOnlyFile readOnly (favourites);
        ASSERT_TRUE (readOnly.holds()) << "the file is read-only for this thread";
        // The submenu heart is called with a file directly, the way clicking its heart in the open
        // menu would.
        selector.menu->subMenu->onHeartClicked (root.getChildFile ("B.rcp"));
    }
    EXPECT_EQ (favourites.loadFileAsString(), "A.rcp\r\n");
    EXPECT_EQ (favouritesCategory(), "A");
    ASSERT_NE (dialog(), nullptr) << "the user is told";
    EXPECT_EQ (dialog()->getName(), "Favorites");
    // The dialog must be always on top, or the open menu could cover it.
    EXPECT_TRUE (dialog()->isAlwaysOnTop()) << "not hidden by the open menu";
    press ("OK");
    selector.hideMenu();
}

TEST_F (PresetBar, aRefusedHeartSaysWhyAndKeepsEveryFavorite)
{
    writePreset ("A.rcp", 1.0f);
    writePreset ("bad\xff.rcp", 2.0f); // a name in another encoding than UTF-8
    const auto odd = root.getChildFile ("bad\xff.rcp");
    ASSERT_TRUE (odd.existsAsFile());
    const auto favourites = root.getChildFile ("Favorites.txt");
    auto& heart = (*window)->heartButton;

    // Another instance of the plug-in is changing the list: the heart waits
    // for it a moment, then says so.
    {
        // An exclusive flock on the preset folder itself stands for another instance changing the
        // list. The heart cannot take the lock while this descriptor holds it.
        const auto folder = ::open (root.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE (folder, 0);
        ASSERT_EQ (::flock (folder, LOCK_EX), 0);
        // Shortens the heart's wait for the lock to 50 ms, so the test does not stall.
        processor.presetManager->favoritesManager->lockWaitMs = 50;
        // Loads A so that the heart has a current preset to act on.
        ASSERT_TRUE (processor.presetManager->loadPreset (root.getChildFile ("A.rcp")));
        heart.onClick();
        ::close (folder);
    }
    EXPECT_FALSE (heart.isFavorite);
    // The refused heart leaves no Favorites.txt behind.
    EXPECT_FALSE (favourites.exists());
    ASSERT_NE (dialog(), nullptr) << "the user is told";
    EXPECT_TRUE (dialog()->shownMessage().contains ("another instance of the plug-in is changing it")) << dialog()->shownMessage();
    press ("OK");

    // With the descriptor closed the lock is free, so the same click now succeeds without a
    // dialog.
    heart.onClick();
    ASSERT_EQ (dialog(), nullptr);
    ASSERT_TRUE (heart.isFavorite);

    // A name the file cannot keep is refused, not shown as a favorite that
    // the next heart would drop.
    ASSERT_TRUE (processor.presetManager->loadPreset (odd));
    (*window)->updateHeartButton();
    ASSERT_FALSE (heart.isFavorite);
    heart.onClick();
    EXPECT_FALSE (heart.isFavorite);
    ASSERT_NE (dialog(), nullptr) << "the user is told";
    EXPECT_TRUE (dialog()->shownMessage().contains ("file name cannot be stored")) << dialog()->shownMessage();
    press ("OK");
    // The refusal leaves A's line as it was.
    EXPECT_EQ (textOf (favourites), "A.rcp\r\n");

    // A line another build wrote for it survives the next heart elsewhere.
    const std::string lines = "A.rcp\r\nbad\xff.rcp\r\n";
    // Written as raw bytes, so the odd line reaches the file exactly as built here.
    ASSERT_TRUE (favourites.replaceWithData (lines.data(), lines.size()));
    ASSERT_TRUE (processor.presetManager->loadPreset (root.getChildFile ("A.rcp")));
    (*window)->updateHeartButton();
    ASSERT_TRUE (heart.isFavorite);
    heart.onClick();
    // The heart removes only A's line; the other line was not written by this build and is kept.
    EXPECT_FALSE (heart.isFavorite);
    EXPECT_EQ (dialog(), nullptr);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (favourites.loadFileAsData (bytes));
    // Compared as raw bytes against a std::string, so the check sees exactly what the file holds.
    EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), std::string ("bad\xff.rcp\r\n")) << "byte for byte";
}

TEST_F (PresetBar, aSaveOverALinkThatLeadsToNoFileSaysWhatTheLinkDoes)
{
    // A User folder exists for the links; each case creates its own Keep.rcp link inside it.
    const auto user = root.getChildFile ("User");
    ASSERT_TRUE (user.createDirectory().wasOk());
    const auto link = user.getChildFile ("Keep.rcp");
    setThreshold (7.0f);
    setCurrentName ("Other");

    // A file that is there, in a folder the user may not enter.
    const auto closed = TempHome::folder().getChildFile ("Closed");
    // The file is created before the folder is closed; once the mode is 0, nothing inside can be
    // created.
    ASSERT_TRUE (closed.getChildFile ("Keep.rcp").create().wasOk());
    const auto behindClosed = closed.getChildFile ("Keep.rcp").getFullPathName().toStdString();
    ASSERT_EQ (::chmod (closed.getFullPathName().toRawUTF8(), 0), 0);
    // Restores the folder's mode however the test ends, so the temporary home can be removed.
    const juce::ScopeGuard reopen { [&closed] { ::chmod (closed.getFullPathName().toRawUTF8(), 0700); } };

    const struct
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links; // in the User folder: name, leads to
        const char* says;
    } cases[] = {
        { "link that leads nowhere", { { "Keep.rcp", "Missing.rcp" } }, "is a link to a file that does not exist" },
        { "link through a closed folder", { { "Keep.rcp", behindClosed.c_str() } },
          "is a link to a file that cannot be reached (no permission)" },
        { "loop of links", { { "Keep.rcp", "Loop.rcp" }, { "Loop.rcp", "Keep.rcp" } }, "is a link that leads round in a loop" },
        { "link to a folder", { { "Keep.rcp", ".." } }, "is a link to something that is not a file" },
    };

    // Root, too, meets the closed folder as a user does.
    const WriteFailures::PermissionsApply permissions;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        for (const auto& [name, target] : c.links)
            ASSERT_EQ (::symlink (target, user.getChildFile (name).getFullPathName().toRawUTF8()), 0);

        saveAs ("Keep");
        ASSERT_NE (dialog(), nullptr) << "the user is told";
        // The message names the link by its relative path, followed by the reason for the case.
        EXPECT_TRUE (dialog()->shownMessage().contains (juce::String ("\"User/Keep.rcp\" ") + c.says)) << dialog()->shownMessage();
        EXPECT_EQ (currentName(), "Other");
        // A refused save must leave the link itself in place, not replace it with a file.
        EXPECT_TRUE (link.isSymbolicLink());
        press ("Cancel");

        for (const auto& [name, target] : c.links)
            ASSERT_TRUE (user.getChildFile (name).deleteFile());
    }
}

TEST_F (PresetBar, stepsSetTheHeartForThePresetTheyLoad)
{
    writePreset ("A.rcp", 1.0f);
    writePreset ("B.rcp", 2.0f);
    // B was written last; setting its name makes it current before the heart marks it.
    setCurrentName ("B");
    (*window)->heartButton.onClick();
    ASSERT_TRUE ((*window)->heartButton.isFavorite);

    (*window)->nextButton.onClick();
    // NEXT from B, the last of two presets, wraps to A.
    EXPECT_EQ (currentName(), "A");
    EXPECT_FALSE ((*window)->heartButton.isFavorite);

    (*window)->prevButton.onClick();
    EXPECT_TRUE ((*window)->heartButton.isFavorite);
}

TEST_F (PresetBar, theBrowserShowsEachActionAtOnceAndItsPollSetsTheHeart)
{
    writePreset ("A.rcp", 1.0f);
    writePreset ("B.rcp", 2.0f);
    setCurrentName ("A");
    (*window)->heartButton.onClick();
    const auto& shown = (*window)->presetSelector->selector;

    (*window)->nextButton.onClick();
    // The browser's shown name updates right after the step, without waiting for its poll.
    EXPECT_EQ (shown.presetName, "B");

    saveAs ("Fresh");
    EXPECT_EQ (shown.presetName, "Fresh");
    EXPECT_EQ (shown.categories.size(), 4u) << "the new preset's folder is listed";

    (*window)->deleteButton.onClick();
    press ("Delete");
    // After a delete the browser shows Init.
    EXPECT_EQ (shown.presetName, "Init");

    // A change from elsewhere (the menu, the host) reaches the heart through
    // the browser's poll.
    setCurrentName ("A");
    // pumpUntil keeps the message loop running until the heart is set or the wait gives up.
    EXPECT_TRUE (pumpUntil ([this] { return (*window)->heartButton.isFavorite; }));
}

//==============================================================================
TEST_F (PresetBar, saveOffersTheCurrentNameAndWritesIntoTheUserFolder)
{
    writePreset ("Pad.rcp", 1.0f);
    // Kept so that the test can show the save left the root Pad byte for byte as it was.
    const auto rootPad = textOf (root.getChildFile ("Pad.rcp"));
    setThreshold (5.0f);

    (*window)->saveButton.onClick();
    ASSERT_NE (dialog(), nullptr);
    EXPECT_EQ (dialog()->getName(), "Save Preset");
    EXPECT_EQ (dialog()->shownMessage(), savePrompt);
    // The name field holds the current name, Pad, as the dialog opens.
    EXPECT_EQ (dialog()->enteredName(), "Pad");
    press ("Save");

    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FLOAT_EQ (thresholdIn (root.getChildFile ("User/Pad.rcp")), 5.0f) << "a second Pad, in the User folder";
    EXPECT_EQ (textOf (root.getChildFile ("Pad.rcp")), rootPad);
    EXPECT_EQ (currentName(), "Pad");
}

TEST_F (PresetBar, saveReplacesAUserPresetOfTheSameNameWithoutAsking)
{
    writePreset ("User/Mine.rcp", 1.0f);
    setThreshold (6.0f);
    setCurrentName ("Other");

    // Surrounding spaces are trimmed, so this saves as Mine and replaces User/Mine.rcp without a
    // question.
    saveAs ("  Mine ");

    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FLOAT_EQ (thresholdIn (root.getChildFile ("User/Mine.rcp")), 6.0f);
    EXPECT_EQ (currentName(), "Mine");
    // A save clears the modified flag, since the state now matches the saved file.
    EXPECT_FALSE (modifiedFlag());
}

TEST_F (PresetBar, aRefusedNameWritesNothingAndTheDialogSaysWhy)
{
    // Keep becomes the current name; every refused save must leave it so.
    writePreset ("User/Keep.rcp", 1.0f);
    const auto before = treeOf (root);

    // Empty, dot names, separators, control characters, past the file name limit.
    juce::StringArray refused { "", "   ", ".", "..", "a/b", "../../Escaped", "back\\slash", "tab\there", "del\x7f" };
    // 300 characters is longer than common file systems allow for one file name.
    refused.add (juce::String::repeatedString ("x", 300));

    for (const auto& typed : refused)
    {
        saveAs (typed);

        ASSERT_NE (dialog(), nullptr) << typed;
        EXPECT_NE (dialog()->shownMessage(), savePrompt) << typed;
        // The dialog stays open with Save still enabled, so the user can edit the name and try
        // again.
        EXPECT_TRUE (dialog()->findButton ("Save")->isEnabled()) << "the user may correct the name";
        EXPECT_EQ (treeOf (root), before) << typed;
        EXPECT_EQ (currentName(), "Keep") << typed;
        // Each refused name is tried in a new dialog, and the Cancel closes it before the next.
        press ("Cancel");
    }

    // The user corrects the name in the same dialog.
    saveAs ("a/b");
    // "a/b" was refused and left the dialog open; the edited name is saved from that same dialog.
    dialog()->getTextEditor ("name")->setText ("a-b");
    press ("Save");
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_TRUE (root.getChildFile ("User/a-b.rcp").existsAsFile());
}

enum class WriteFailure
{
    diskFull,
    readOnlyFolder,
    readOnlyFile
};

// Prints each cause by name in gtest's failure output.
void PrintTo (WriteFailure failure, std::ostream* os)
{
    *os << (failure == WriteFailure::diskFull ? "disk full" : failure == WriteFailure::readOnlyFolder ? "read-only folder" : "read-only file");
}

class FailedSave : public PresetBar, public ::testing::WithParamInterface<WriteFailure>
{
};

TEST_P (FailedSave, keepsTheOldFileAndTheNameAndTellsTheUser)
{
    writePreset ("User/Keep.rcp", 1.0f);
    const auto oldText = textOf (root.getChildFile ("User/Keep.rcp"));
    setThreshold (7.0f);
    setCurrentName ("Other");

    {
        // Only the guard for the case's cause is created; all three pointers end with this block,
        // which lifts the failure before the checks below read the file.
        std::unique_ptr<WriteFailures::DiskFull> full;
        std::unique_ptr<WriteFailures::ReadOnlyFolder> readOnly;
        std::unique_ptr<WriteFailures::ReadOnlyFile> readOnlyFile;

        if (GetParam() == WriteFailure::diskFull)
        {
            full = std::make_unique<WriteFailures::DiskFull>();
            // The disk-full case relies on a file size limit; if it did not take effect, the save
            // could succeed and the test would be meaningless.
            ASSERT_TRUE (full->armed) << "the file size limit took";
        }
        else if (GetParam() == WriteFailure::readOnlyFile)
        {
            readOnlyFile = std::make_unique<WriteFailures::ReadOnlyFile> (root.getChildFile ("User/Keep.rcp"));
            ASSERT_TRUE (readOnlyFile->holds()) << "the file is read-only for this thread";
        }
        else
            readOnly = std::make_unique<WriteFailures::ReadOnlyFolder> (root.getChildFile ("User"));

        // The save is tried while the failure is in force.
        saveAs ("Keep");

        if (readOnlyFile != nullptr)
        {
            // Checked while the file is still read-only, before the guard's destructor runs.
            EXPECT_EQ (readOnlyFile->mode(), (mode_t) 0444) << "the file keeps its mode";
        }
    }

    EXPECT_EQ (textOf (root.getChildFile ("User/Keep.rcp")), oldText);
    EXPECT_EQ (currentName(), "Other");
    ASSERT_NE (dialog(), nullptr) << "the user is told";
    EXPECT_TRUE (dialog()->shownMessage().startsWith ("The preset could not be written")) << dialog()->shownMessage();
    // Keep.rcp must be the only entry in the User folder afterwards, so no temporary file written
    // for the save remains.
    EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "no temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P (Causes, FailedSave, ::testing::Values (WriteFailure::diskFull, WriteFailure::readOnlyFolder, WriteFailure::readOnlyFile));

TEST_F (PresetBar, cancelAndEscapeSaveNothing)
{
    setCurrentName ("Typed");
    // Taken before both dialogs; neither Cancel nor Escape may add or change a file.
    const auto before = treeOf (root);

    (*window)->saveButton.onClick();
    press ("Cancel");
    EXPECT_EQ (dialog(), nullptr);

    (*window)->saveButton.onClick();
    pressEscape();
    EXPECT_EQ (dialog(), nullptr);

    EXPECT_EQ (treeOf (root), before);
}

//==============================================================================
TEST_F (PresetBar, deleteNamesTheFileAndDeletesItOnConfirmation)
{
    writePreset ("Pad.rcp", 1.0f);
    writePreset ("User/Pad.rcp", 2.0f);
    // The flag is set so the test can show that a delete clears it.
    processor.parameterState->state.setProperty (StateIDs::presetModified, true, nullptr);

    (*window)->deleteButton.onClick();
    ASSERT_NE (dialog(), nullptr);
    EXPECT_EQ (dialog()->getName(), "Delete Preset");
    EXPECT_TRUE (dialog()->shownMessage().startsWith ("Delete \"Pad\"?"));
    // Of the two Pads, the one the menu marks is User/Pad, the last written.
    EXPECT_TRUE (dialog()->shownMessage().contains ("User/Pad.rcp")) << "the file the menu marks as current";
    press ("Delete");

    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FALSE (root.getChildFile ("User/Pad.rcp").exists());
    EXPECT_TRUE (root.getChildFile ("Pad.rcp").existsAsFile());
    // After the delete there is no current preset: the name is empty, while the parameters keep
    // the deleted file's values.
    EXPECT_EQ (currentName(), "");
    EXPECT_FALSE (modifiedFlag());
    EXPECT_NEAR (threshold(), 2.0f, 1.0e-3f) << "the parameters keep their values";
}

TEST_F (PresetBar, cancelAndEscapeDeleteNothing)
{
    writePreset ("User/Mine.rcp", 1.0f);

    (*window)->deleteButton.onClick();
    press ("Cancel");
    (*window)->deleteButton.onClick();
    pressEscape();

    EXPECT_EQ (dialog(), nullptr);
    EXPECT_TRUE (root.getChildFile ("User/Mine.rcp").existsAsFile());
    EXPECT_EQ (currentName(), "Mine");
}

TEST_F (PresetBar, aUserFolderLinkedElsewhereIsListedSteppedSavedIntoAndDeletedFrom)
{
    // The way users keep synced presets: User is a link to a folder elsewhere.
    const auto synced = TempHome::folder().getChildFile ("Sync");
    ASSERT_TRUE (synced.createDirectory().wasOk());
    // Makes the root's User entry a link to the Sync folder, replacing anything there.
    ASSERT_TRUE (synced.createSymbolicLink (root.getChildFile ("User"), true));
    writePreset ("User/Mine.rcp", 2.0f);
    // A is written last and so is current; the flat order puts the root's A before the User
    // folder's Mine.
    writePreset ("A.rcp", 1.0f);
    const auto& shown = (*window)->presetSelector->selector;

    (*window)->nextButton.onClick();
    EXPECT_NEAR (threshold(), 2.0f, 1.0e-3f) << "NEXT reaches the preset in the linked folder";
    EXPECT_EQ (currentName(), "Mine");
    // Two categories, the second being User, show the browser lists the linked folder.
    ASSERT_EQ (shown.categories.size(), 2u);
    EXPECT_EQ (shown.categories[1].name, "User");

    setThreshold (3.0f);
    saveAs ("New");
    EXPECT_EQ (dialog(), nullptr);
    // The save writes through the link into Sync.
    EXPECT_FLOAT_EQ (thresholdIn (synced.getChildFile ("New.rcp")), 3.0f);
    // The link stays a link; the save did not replace it with a real folder.
    EXPECT_TRUE (root.getChildFile ("User").isSymbolicLink());
    (*window)->prevButton.onClick();
    // PREV from New lands on Mine, so New comes after Mine in the list.
    EXPECT_EQ (currentName(), "Mine") << "the saved preset is in the list, after Mine";

    (*window)->deleteButton.onClick();
    ASSERT_NE (dialog(), nullptr);
    EXPECT_TRUE (dialog()->shownMessage().contains ("User/Mine.rcp"));
    press ("Delete");
    EXPECT_EQ (dialog(), nullptr);
    // Only Mine is deleted from Sync; New remains.
    EXPECT_FALSE (synced.getChildFile ("Mine.rcp").exists());
    EXPECT_TRUE (synced.getChildFile ("New.rcp").existsAsFile());
    EXPECT_EQ (currentName(), "");
    synced.deleteRecursively();
}

/** What may change while the delete dialog is open, or make the deletion
    fail; each leaves the file and the name as they were and tells the user. */
enum class DeleteObstacle
{
    currentPresetChanged,
    fileNotListed,
    deletionFails
};

void PrintTo (DeleteObstacle obstacle, std::ostream* os)
{
    switch (obstacle)
    {
        case DeleteObstacle::currentPresetChanged: *os << "current preset changed"; break;
        case DeleteObstacle::fileNotListed: *os << "file the preset list does not show"; break;
        case DeleteObstacle::deletionFails: *os << "deletion fails"; break;
    }
}

class RefusedDelete : public PresetBar, public ::testing::WithParamInterface<DeleteObstacle>
{
};

TEST_P (RefusedDelete, deletesNothingChangesNothingAndTellsTheUser)
{
    // A link into the folder that holds the preset folder is not followed,
    // yet the preset saved through it is the current one.
    const auto outside = root.getParentDirectory();
    // Only the unlisted-file case needs the link, which leads from the preset root to its parent
    // folder.
    const bool viaLink = GetParam() == DeleteObstacle::fileNotListed;

    if (viaLink)
    {
        ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Linked"), true));
    }

    // The link is not followed when the list is built, so Mine saved through it is current yet
    // listed nowhere.
    writePreset (viaLink ? "Linked/Mine.rcp" : "User/Mine.rcp", 1.0f);
    const auto file = viaLink ? outside.getChildFile ("Mine.rcp") : root.getChildFile ("User/Mine.rcp");
    ASSERT_TRUE (file.existsAsFile());

    (*window)->deleteButton.onClick();
    ASSERT_NE (dialog(), nullptr);
    // Kept to show that the dialog's message changes when the delete is refused.
    const auto question = dialog()->shownMessage();

    if (GetParam() == DeleteObstacle::currentPresetChanged)
    {
        // The name changes while the dialog is open, so the file the dialog named no longer
        // matches the current preset.
        setCurrentName ("Other");
        press ("Delete");
    }
    else if (GetParam() == DeleteObstacle::deletionFails)
    {
        // The folder is read-only only while Delete is pressed, so removing the file fails.
        WriteFailures::ReadOnlyFolder readOnly (file.getParentDirectory());
        press ("Delete");
    }
    else
    {
        press ("Delete");
    }

    EXPECT_TRUE (file.existsAsFile());
    // Only the name-change case alters the name, which is changed by the test itself.
    EXPECT_EQ (currentName(), GetParam() == DeleteObstacle::currentPresetChanged ? "Other" : "Mine");
    ASSERT_NE (dialog(), nullptr) << "the user is told";
    EXPECT_NE (dialog()->shownMessage(), question);
    // After a refusal the Delete button is disabled, so the dialog can only be cancelled.
    EXPECT_FALSE (dialog()->findButton ("Delete")->isEnabled());

    press ("Cancel");
    EXPECT_EQ (dialog(), nullptr);
    // Removes the file saved through the link; in the other cases there is no such file, and
    // nothing is removed.
    outside.getChildFile ("Mine.rcp").deleteFile();
}

INSTANTIATE_TEST_SUITE_P (Obstacles, RefusedDelete,
                          ::testing::Values (DeleteObstacle::currentPresetChanged, DeleteObstacle::fileNotListed,
                                             DeleteObstacle::deletionFails));

TEST_F (PresetBar, deleteAsksNothingWithoutAName)
{
    writePreset ("User/Mine.rcp", 1.0f);
    setCurrentName ("");

    (*window)->deleteButton.onClick();
    // With no name there is nothing to delete, and no dialog opens.
    EXPECT_EQ (dialog(), nullptr);

    setCurrentName ("Gone");
    (*window)->deleteButton.onClick();
    ASSERT_NE (dialog(), nullptr) << "a name without a file is reported";
    // A name without a file gives a report with no Delete button, so nothing can be deleted from
    // it.
    EXPECT_EQ (dialog()->findButton ("Delete"), nullptr);
    press ("OK");
    EXPECT_TRUE (root.getChildFile ("User/Mine.rcp").existsAsFile());
    EXPECT_EQ (currentName(), "Gone");
}

//==============================================================================
TEST_F (PresetBar, closingTheWindowWithADialogOpenDismissesItAndReopeningWorks)
{
    writePreset ("User/Mine.rcp", 1.0f);
    auto& desktop = juce::Desktop::getInstance();
    // Dialogs are desktop windows, so their count is compared against the count before one opens.
    const auto windowsBefore = desktop.getNumComponents();

    const std::function<void (Editor&)> openers[] {
        [] (Editor& e) { e.saveButton.onClick(); },
        [] (Editor& e) { e.deleteButton.onClick(); },
    };

    for (const auto& open : openers)
    {
        // The same opener is used both before the window is closed and after it is reopened.
        open (**window);
        ASSERT_NE (dialog(), nullptr);
        EXPECT_GT (desktop.getNumComponents(), windowsBefore);

        window->close();
        pumpMessages (100); // the dialog's result arrives after the window has gone

        EXPECT_EQ (desktop.getNumComponents(), windowsBefore);
        // No modal component may be left over from the dismissed dialog.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_TRUE (root.getChildFile ("User/Mine.rcp").existsAsFile());

        // A new window on the same processor, to show its dialogs open again.
        window = std::make_unique<OpenWindow> (processor);
        open (**window);
        ASSERT_NE (dialog(), nullptr) << "a reopened window opens its dialogs again";
        press ("Cancel");
    }
}

//==============================================================================
/** Writes the preset bar's dialogs ("Save Preset", the same after a refused
    name, "Delete Preset") and the window with the about box open into
    build/preset-bar-screenshots/, so they can be looked at without a host.
    Run under a display, e.g.:
      xvfb-run -a build/tests/EditorTests --gtest_filter=PresetBarScreenshots.* */
using PresetBarScreenshots = PresetBar;

TEST_F (PresetBarScreenshots, WritesTheSaveAndDeleteDialogsAndTheAboutBox)
{
    const auto folder = juce::File (HEXALON_BINARY_DIR).getChildFile ("preset-bar-screenshots");
    ASSERT_TRUE (folder.createDirectory());
    // Shown on the desktop so that the snapshots below paint real windows.
    showOnDesktop (**window);

    const auto shoot = [&folder] (juce::Component& c, const char* name)
    {
        pumpMessages (50); // the windows paint
        EXPECT_TRUE (EditorTestSupport::writePng (c.createComponentSnapshot (c.getLocalBounds()), folder.getChildFile (name)));
    };

    // Gives the delete dialog a current preset to name.
    writePreset ("User/Warm Bus.rcp", 1.0f);

    (*window)->saveButton.onClick();
    ASSERT_NE (dialog(), nullptr);
    shoot (*dialog(), "save-dialog.png");

    // A name with a separator is refused, like "a/b", so the dialog stays open to be shot with its
    // refusal message.
    dialog()->getTextEditor ("name")->setText ("Bus/Warm");
    press ("Save");
    shoot (*dialog(), "save-dialog-refused.png");
    press ("Cancel");

    (*window)->deleteButton.onClick();
    ASSERT_NE (dialog(), nullptr);
    shoot (*dialog(), "delete-dialog.png");
    press ("Cancel");
    EXPECT_EQ (dialog(), nullptr);

    (*window)->logoButton.onClick();
    // Snapshots the whole window, with the about box that the logo button opened.
    shoot (**window, "about-box.png");
}
