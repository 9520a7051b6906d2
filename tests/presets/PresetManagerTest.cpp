/*
 * Tests the preset manager of OrvidAudioProcessor inside a temporary home folder. It covers the
 * default preset made at first start, the exact bytes of a saved preset, replacing files through
 * symbolic links while keeping their modes, loading XML presets and state blobs, and what happens
 * on broken files or failed writes. Every test uses the CleanHome fixture, which clears the preset
 * folder before and after, so each processor built here creates its own folder and Default.rcp.
 * The helpers in the anonymous namespace read the live state tree and parse preset files, so the
 * assertions compare trees and text rather than internals.
 */
#include "PresetFixtures.h"
#include "WriteFailures.h"

#include "ParameterIDs.h"

#include <functional>
#include <iomanip>
#include <memory>

#include <sys/stat.h>

using namespace PresetFixtures;

namespace
{
    // Returns a reference, so a setProperty made through it changes the processor's live tree
    // directly; tests use this to plant a name or a flag that a later load or save must overwrite
    // or keep.
    juce::ValueTree& liveState (OrvidAudioProcessor& processor) { return processor.parameterState->state; }

    // Gives an empty string when the property is absent, because a missing property reads as a
    // void var.
    juce::String currentName (OrvidAudioProcessor& processor)
    {
        return liveState (processor)[StateIDs::currentPreset].toString();
    }

    // Returns the var unconverted, so a test can compare it with juce::var (false) or cast it to
    // bool as it needs.
    juce::var modifiedFlag (OrvidAudioProcessor& processor)
    {
        return liveState (processor)[StateIDs::presetModified];
    }

    // Creates the "User" subfolder on every call if it is missing; the result of createDirectory
    // is ignored, so a failure here only shows up later as a failed save.
    juce::File userFolder()
    {
        auto folder = PresetFiles::presetFolder().getChildFile ("User");
        folder.createDirectory();
        return folder;
    }

    // Returns the first PARAM child with that id, or an invalid tree when there is none; reading
    // ["value"] from the invalid tree gives a void var, which casts to 0.
    juce::ValueTree parameterChild (const juce::ValueTree& state, const juce::String& id)
    {
        for (const auto& child : state)
            if (child.hasType ("PARAM") && child["id"].toString() == id)
                return child;

        return {};
    }

    // Anything that does not parse as XML, such as a state blob or an empty file, gives an invalid
    // tree instead of an exception.
    juce::ValueTree treeOfPresetFile (const juce::File& file)
    {
        const auto xml = juce::XmlDocument::parse (file);
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }
} // namespace

//==============================================================================
using PresetManagerTest = CleanHome;

// The folder must not exist before the processor is built, so the constructor is what creates both
// the folder and Default.rcp.
TEST_F (PresetManagerTest, firstStartCreatesTheFolderAndADefaultPresetOfDefaultValues)
{
    const auto folder = PresetFiles::presetFolder();
    ASSERT_EQ (folder, TempHome::folder().getChildFile (".config/Qw Presets/HexalonV3"));
    ASSERT_FALSE (folder.exists());

    OrvidAudioProcessor processor;

    EXPECT_EQ (processor.presetManager->presetRoot, folder);
    EXPECT_EQ (currentName (processor), "Default");
    EXPECT_EQ (modifiedFlag (processor), juce::var (false));

    // The saved default must hold each parameter in its own range: convertFrom0to1 of the
    // normalised default, not the 0 to 1 value.
    const auto tree = treeOfPresetFile (folder.getChildFile ("Default.rcp"));
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "Hexalon");
    EXPECT_EQ (tree[StateIDs::currentPreset].toString(), "Default");
    EXPECT_EQ (tree[StateIDs::presetModified].toString(), "0");

    for (auto* parameter : processor.getParameters())
    {
        // The cast is asserted because a parameter without a paramID could not be found among the
        // PARAM children.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto child = parameterChild (tree, ranged->paramID);
        ASSERT_TRUE (child.isValid()) << ranged->paramID;
        EXPECT_FLOAT_EQ ((float) child["value"], ranged->convertFrom0to1 (ranged->getDefaultValue())) << ranged->paramID;
    }
}

TEST_F (PresetManagerTest, laterStartsLeaveAnExistingDefaultAlone)
{
    const auto defaultFile = PresetFiles::presetFolder().getChildFile ("Default.rcp");
    {
        // This scope only makes sure Default.rcp exists before its text is overwritten; the second
        // processor must then leave that text alone, so a default is written only when none
        // exists.
        OrvidAudioProcessor first;
    }
    ASSERT_TRUE (defaultFile.replaceWithText ("edited elsewhere"));

    OrvidAudioProcessor second;
    EXPECT_EQ (textOf (defaultFile), "edited elsewhere");

    // A folder in the way of "Default.rcp" stays as it is.
    ASSERT_TRUE (defaultFile.deleteFile());
    // A directory named Default.rcp must neither be removed nor stop construction, and the live
    // state still names "Default".
    ASSERT_TRUE (defaultFile.createDirectory().wasOk());
    OrvidAudioProcessor third;
    EXPECT_TRUE (defaultFile.isDirectory());
    EXPECT_EQ (currentName (third), "Default");
}

//==============================================================================
struct ExactBytesCase
{
    // name is the preset's file name; writtenName is the same name as it appears, escaped, in the
    // XML attribute.
    std::string name, writtenName;
    // Whether Preset_Has_Been_Modified starts a new line in the expected text.
    bool secondAttributeWraps;
};

class SavedPresetBytes : public PresetManagerTest, public ::testing::WithParamInterface<ExactBytesCase> {};

TEST_P (SavedPresetBytes, areTheStateTreeInJucesXmlFormatWithCrLf)
{
    const auto& c = GetParam();
    OrvidAudioProcessor processor;
    // Two values that are not defaults, so the search for "3.5" below proves that live values were
    // written.
    setValue (processor, ParameterIDs::threshold, 3.5f);
    setValue (processor, ParameterIDs::transX, 1.0f);

    const auto file = userFolder().getChildFile (c.name + ".rcp");
    ASSERT_TRUE (processor.presetManager->savePresetInternal (file));

    // The attribute that would pass 60 characters goes to a new line,
    // indented by the tag's length plus one.
    std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                           "<Hexalon Current_Selected_Preset=\"" + c.writtenName + "\"";

    // The first attribute counts as a space, the 23-character attribute name, =", the escaped name
    // and a closing quote, which is 27 plus the name's length; 33 N gives 60 and stays on the
    // line, 34 gives 61 and wraps, with 8 spaces for "Hexalon" plus one.
    if (c.secondAttributeWraps)
        expected += "\r\n        ";

    expected += " Preset_Has_Been_Modified=\"0\">\r\n";

    // The children follow copyState's order with two spaces of indent, and each value is written
    // as the tree turns it into text.
    for (const auto& child : processor.parameterState->copyState())
        expected += "  <PARAM id=\"" + child["id"].toString().toStdString()
                  + "\" value=\"" + child["value"].toString().toStdString() + "\"/>\r\n";

    expected += "</Hexalon>\r\n";

    // The comparison is byte for byte, so CRLF line ends and the blank line after the declaration
    // both count.
    EXPECT_EQ (textOf (file), expected);
    EXPECT_NE (expected.find ("value=\"3.5"), std::string::npos);
    // A successful save also gives the live state the file's name and clears the modified flag.
    EXPECT_EQ (currentName (processor), juce::String (c.name));
    EXPECT_EQ (modifiedFlag (processor), juce::var (false));
}

// The escaped case has 37 characters after escaping, so 27 + 37 = 64 wraps, although the raw
// 17-character name would give only 44.
INSTANTIATE_TEST_SUITE_P (Names, SavedPresetBytes,
                          ::testing::Values (ExactBytesCase { std::string (33, 'N'), std::string (33, 'N'), false },
                                             ExactBytesCase { std::string (34, 'N'), std::string (34, 'N'), true },
                                             // The escaped text is what counts towards the 60.
                                             ExactBytesCase { "Rock & \"Roll\" <1>", "Rock &amp; &quot;Roll&quot; &lt;1&gt;", true }));

//==============================================================================
TEST_F (PresetManagerTest, savingOverAnExistingPresetReplacesItAndLeavesNoTemporaryFile)
{
    OrvidAudioProcessor processor;
    const auto file = userFolder().getChildFile ("Foo.rcp");

    setValue (processor, ParameterIDs::threshold, 1.0f);
    ASSERT_TRUE (processor.presetManager->savePresetInternal (file));
    setValue (processor, ParameterIDs::threshold, 5.0f);
    ASSERT_TRUE (processor.presetManager->savePresetInternal (file));

    // The second save, made with threshold 5, must replace the first, made with 1.
    EXPECT_FLOAT_EQ ((float) parameterChild (treeOfPresetFile (file), ParameterIDs::threshold)["value"], 5.0f);

    // The search is not recursive and counts files and folders, so a temporary file left by the
    // replace would make the count greater than one.
    const auto entries = userFolder().findChildFiles (juce::File::findFilesAndDirectories, false);
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0], file);
}

TEST_F (PresetManagerTest, savingOverALinkWritesThroughItAndALinkToNoFileIsRefused)
{
    OrvidAudioProcessor processor;
    const auto folder = userFolder();
    const auto elsewhere = TempHome::folder().getChildFile ("Sync");
    const auto target = elsewhere.getChildFile ("Target.rcp");
    const auto link = folder.getChildFile ("Foo.rcp");

    const struct
    {
        const char* what;
        // The links are made in list order: a chain runs Foo to Mid to Target, and a loop runs Foo
        // to Bar and back to Foo.
        std::vector<std::pair<juce::File, juce::File>> links; // from, to
        bool saved;
    } cases[] = {
        { "link to a preset elsewhere", { { link, target } }, true },
        { "chain of links", { { link, folder.getChildFile ("Mid.rcp") }, { folder.getChildFile ("Mid.rcp"), target } }, true },
        { "link that leads nowhere", { { link, elsewhere.getChildFile ("Missing.rcp") } }, false },
        { "loop of links", { { link, folder.getChildFile ("Bar.rcp") }, { folder.getChildFile ("Bar.rcp"), link } }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both folders are rebuilt for each case so that links from an earlier case cannot change
        // this one.
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory().wasOk());
        ASSERT_TRUE (elsewhere.deleteRecursively() && elsewhere.createDirectory().wasOk());
        ASSERT_TRUE (target.replaceWithText ("old"));

        // createSymbolicLink is called on the link's target, with the link's own path as its
        // argument.
        for (const auto& [from, to] : c.links)
            ASSERT_TRUE (to.createSymbolicLink (from, false));

        setValue (processor, ParameterIDs::threshold, 5.0f);
        EXPECT_EQ (processor.presetManager->savePresetInternal (link), c.saved);

        EXPECT_TRUE (link.isSymbolicLink()) << "the user's link stays a link";
        // The folder should hold only the links the case made: one for a direct link, two for a
        // chain or a loop.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), (int) c.links.size())
            << "nothing else written beside the link";

        if (c.saved)
            EXPECT_FLOAT_EQ ((float) parameterChild (treeOfPresetFile (target), ParameterIDs::threshold)["value"], 5.0f);
        else
            EXPECT_EQ (textOf (target), "old");

        // "elsewhere" should hold only Target.rcp, so a temporary file written beside the resolved
        // target and left there would be counted.
        EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left behind";
    }

    elsewhere.deleteRecursively();
}

// A preset or favourites file that the user keeps private stays private when
// the plug-in replaces it, through a link too; a new file gets 0666 less the
// umask.
TEST_F (PresetManagerTest, aReplacedFileKeepsItsModeAndANewFileFollowsTheUmask)
{
    OrvidAudioProcessor processor;
    auto& manager = *processor.presetManager;
    const auto folder = userFolder();
    const auto elsewhere = TempHome::folder().getChildFile ("Private");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    const auto favourites = manager.presetRoot.getChildFile ("Favorites.txt");

    const auto modeOf = [] (const juce::File& file)
    {
        struct stat info {};
        // lstat reports on the path itself, and 07777 keeps the permission, setuid, setgid and
        // sticky bits but drops the file type; a missing file gives (mode_t) -1, which matches no
        // expected mode.
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (mode_t) (info.st_mode & 07777) : (mode_t) -1;
    };

    // Builds one closure per case that captures its own copy of the file and the manager by
    // reference.
    const auto save = [&] (const juce::File& file) { return [&manager, file] { return manager.savePresetInternal (file); }; };
    // The favourites toggle writes Favorites.txt under presetRoot; A.rcp need not exist for it.
    const auto toggle = [&manager] { return manager.favoritesManager->toggleFavorite (manager.presetRoot.getChildFile ("A.rcp")); };

    const struct
    {
        const char* what;
        // replaced is the real file whose content and mode are checked; link is empty in the cases
        // without a link.
        juce::File replaced, link; // the link, when there is one, leads to the replaced file
        mode_t mode;
        std::function<bool()> write;
    } cases[] = {
        { "preset", folder.getChildFile ("Mine.rcp"), {}, 0600, save (folder.getChildFile ("Mine.rcp")) },
        { "preset of an unusual mode", folder.getChildFile ("Shared.rcp"), {}, 0664, save (folder.getChildFile ("Shared.rcp")) },
        { "preset through a link", elsewhere.getChildFile ("Target.rcp"), folder.getChildFile ("Linked.rcp"), 0640,
          save (folder.getChildFile ("Linked.rcp")) },
        { "favourites", favourites, {}, 0600, toggle },
        { "favourites through a link", elsewhere.getChildFile ("Favorites.txt"), favourites, 0600, toggle },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (c.replaced.replaceWithText ("old"));
        // Each case first gives the file its own mode, so that the mode after the write can only
        // have come from keeping the old one.
        ASSERT_EQ (::chmod (c.replaced.getFullPathName().toRawUTF8(), c.mode), 0);

        if (c.link != juce::File())
        {
            // The link's path is deleted first because the favourites file from the case before is
            // still in that place.
            c.link.deleteFile();
            ASSERT_TRUE (c.replaced.createSymbolicLink (c.link, false));
        }

        ASSERT_TRUE (c.write());
        EXPECT_NE (textOf (c.replaced), "old");
        EXPECT_EQ (modeOf (c.replaced), c.mode);

        if (c.link != juce::File())
        {
            EXPECT_TRUE (c.link.isSymbolicLink());
        }
    }

    // These are removed before the umask checks so that each favourites write there creates a new
    // file.
    elsewhere.deleteRecursively();
    favourites.deleteFile();

    // A new preset and the first heart's "Favorites.txt" are made as any file
    // the user makes, whatever umask the user has.
    const mode_t masks[] = { 0000, 0002, 0022, 0027, 0077 };

    for (const auto mask : masks)
    {
        SCOPED_TRACE (testing::Message() << "umask " << std::oct << std::setfill ('0') << std::setw (3) << mask);
        const auto fresh = folder.getChildFile ("Fresh" + juce::String (mask) + ".rcp");

        // The umask is changed only around the two writes and put back at once, so later tests run
        // with the caller's mask; for example, mask 0027 expects 0666 & ~0027 = 0640.
        const auto callersMask = ::umask (mask);
        const bool saved = manager.savePresetInternal (fresh);
        const bool toggled = manager.favoritesManager->toggleFavorite (fresh);
        ::umask (callersMask);

        ASSERT_TRUE (saved);
        ASSERT_TRUE (toggled);
        EXPECT_EQ (modeOf (fresh), (mode_t) (0666 & ~mask));
        EXPECT_EQ (modeOf (favourites), (mode_t) (0666 & ~mask));
        // Deleted on every round so the next mask creates the favourites file again.
        ASSERT_TRUE (favourites.deleteFile());
    }
}

TEST_F (PresetManagerTest, loadingTakesNameFlagAndValuesFromTheFileNotItsFileName)
{
    OrvidAudioProcessor processor;
    const auto foo = userFolder().getChildFile ("Foo.rcp");
    setValue (processor, ParameterIDs::release, 4.0f);
    ASSERT_TRUE (processor.presetManager->savePresetInternal (foo));

    const auto bar = userFolder().getChildFile ("Bar.rcp");
    ASSERT_TRUE (foo.moveFileTo (bar));
    setValue (processor, ParameterIDs::release, 2.0f);
    // A different name and value are set first, so the load must overwrite both; the name must
    // come from the attribute, which says "Foo", not from the file name Bar.rcp.
    liveState (processor).setProperty (StateIDs::currentPreset, "Other", nullptr);

    ASSERT_TRUE (processor.presetManager->loadPreset (bar));
    EXPECT_EQ (currentName (processor), "Foo");
    EXPECT_FLOAT_EQ (valueOf (processor, ParameterIDs::release), 4.0f);

    // A flag set true by data written elsewhere comes back with the name.
    ASSERT_TRUE (bar.replaceWithText (juce::String (textOf (bar)).replace ("Preset_Has_Been_Modified=\"0\"", "Preset_Has_Been_Modified=\"1\"")));
    // Only the flag attribute is changed to "1"; the load must bring it back true along with the
    // unchanged name.
    ASSERT_TRUE (processor.presetManager->loadPreset (bar));
    EXPECT_EQ (currentName (processor), "Foo");
    EXPECT_TRUE ((bool) modifiedFlag (processor));
}

TEST_F (PresetManagerTest, xmlWithoutThePresetAttributesRemovesBothProperties)
{
    OrvidAudioProcessor processor;
    const auto file = userFolder().getChildFile ("Bare.rcp");
    // The root is not named Hexalon and has no preset attributes; the test expects the PARAM with
    // id knob3 to set threshold to 5.
    ASSERT_TRUE (file.replaceWithText ("<Other><PARAM id=\"knob3\" value=\"5.0\"/></Other>"));

    ASSERT_TRUE (processor.presetManager->loadPreset (file));
    // Both properties are removed rather than kept from before, while the live root keeps its
    // type.
    EXPECT_FALSE (liveState (processor).hasProperty (StateIDs::currentPreset));
    EXPECT_FALSE (liveState (processor).hasProperty (StateIDs::presetModified));
    EXPECT_EQ (currentName (processor), "");
    EXPECT_EQ (liveState (processor).getType().toString(), "Hexalon");
    EXPECT_FLOAT_EQ (valueOf (processor, ParameterIDs::threshold), 5.0f);
}

TEST_F (PresetManagerTest, aFileHoldingAStateBlobRestoresThatState)
{
    OrvidAudioProcessor processor;
    setValue (processor, ParameterIDs::threshold, 7.0f);
    setValue (processor, ParameterIDs::oversampling, 2.0f);
    // The name goes into the blob with the values, and the load below must bring back all three
    // after they have been changed.
    liveState (processor).setProperty (StateIDs::currentPreset, "FromHost", nullptr);

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto file = userFolder().getChildFile ("Blob.rcp");
    ASSERT_TRUE (file.replaceWithData (blob.getData(), blob.getSize()));

    setValue (processor, ParameterIDs::threshold, 2.0f);
    setValue (processor, ParameterIDs::oversampling, 0.0f);
    liveState (processor).setProperty (StateIDs::currentPreset, "Other", nullptr);

    ASSERT_TRUE (processor.presetManager->loadPreset (file));
    EXPECT_FLOAT_EQ (valueOf (processor, ParameterIDs::threshold), 7.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, ParameterIDs::oversampling), 2.0f);
    EXPECT_EQ (currentName (processor), "FromHost");
}

TEST_F (PresetManagerTest, filesThatAreNeitherXmlNorACompleteBlobChangeNothing)
{
    OrvidAudioProcessor processor;
    setValue (processor, ParameterIDs::threshold, 6.0f);

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    // The first half of a valid blob, so a reader must reject blobs that stop early rather than
    // restore part of them.
    const juce::MemoryBlock truncatedBlob (blob.getData(), blob.getSize() / 2);
    const juce::MemoryBlock nothing;
    const juce::MemoryBlock text ("not a preset\r\n", 14);
    const juce::MemoryBlock brokenXml ("<Hexalon Current_Selected_Preset=\"X\"><PARAM", 43);
    const unsigned char noise[] = { 0x00, 0xff, 0x7f, 0x80, 0x01, 0x02, 0x03, 0xfe };
    const juce::MemoryBlock binaryNoise (noise, sizeof (noise));

    const std::pair<const char*, const juce::MemoryBlock*> cases[] = {
        { "empty", &nothing }, { "text", &text }, { "broken xml", &brokenXml },
        { "truncated blob", &truncatedBlob }, { "noise", &binaryNoise },
    };

    // The state is captured as XML text, and every failed load must leave it unchanged.
    const auto before = processor.parameterState->copyState().toXmlString();

    for (const auto& [name, content] : cases)
    {
        SCOPED_TRACE (name);
        const auto file = userFolder().getChildFile (juce::String (name) + ".rcp");
        ASSERT_TRUE (file.create().wasOk());
        // For the empty case the file made by create stays empty, because replaceWithData is
        // skipped.
        ASSERT_TRUE (content->isEmpty() || file.replaceWithData (content->getData(), content->getSize()));

        EXPECT_FALSE (processor.presetManager->loadPreset (file));
        EXPECT_EQ (processor.parameterState->copyState().toXmlString(), before);
    }

    // A file that does not exist is refused the same way.
    EXPECT_FALSE (processor.presetManager->loadPreset (userFolder().getChildFile ("missing.rcp")));
    EXPECT_EQ (processor.parameterState->copyState().toXmlString(), before);
}

//==============================================================================
TEST_F (PresetManagerTest, aPresetMissingSomeParametersLeavesThemAttachedToTheState)
{
    OrvidAudioProcessor processor;
    setValue (processor, ParameterIDs::threshold, 4.0f);

    const auto partial = userFolder().getChildFile ("Partial.rcp");
    ASSERT_TRUE (partial.replaceWithText ("<Hexalon Current_Selected_Preset=\"Partial\" Preset_Has_Been_Modified=\"0\">"
                                          "<PARAM id=\"knob1\" value=\"50.0\"/><PARAM id=\"knob2\"/></Hexalon>"));
    ASSERT_TRUE (processor.presetManager->loadPreset (partial));

    EXPECT_FLOAT_EQ (valueOf (processor, ParameterIDs::mix), 50.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, ParameterIDs::input), 0.0f);     // present without a value: default
    EXPECT_FLOAT_EQ (valueOf (processor, ParameterIDs::threshold), 4.0f); // absent: keeps its value

    // After the load every parameter's child must still hold a value property, including those the
    // file left out.
    for (auto* parameter : processor.getParameters())
    {
        const auto& id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID;
        EXPECT_TRUE (parameterChild (liveState (processor), id).hasProperty ("value")) << id;
    }

    // A knob turned after the load must reach both a saved preset and the host state.
    setValue (processor, ParameterIDs::attack, 3.0f);
    setValue (processor, ParameterIDs::autoGain, 1.0f);

    const auto saved = userFolder().getChildFile ("After.rcp");
    ASSERT_TRUE (processor.presetManager->savePresetInternal (saved));
    const auto savedTree = treeOfPresetFile (saved);
    EXPECT_FLOAT_EQ ((float) parameterChild (savedTree, ParameterIDs::attack)["value"], 3.0f);
    EXPECT_FLOAT_EQ ((float) parameterChild (savedTree, ParameterIDs::autoGain)["value"], 1.0f);
    EXPECT_FLOAT_EQ ((float) parameterChild (savedTree, ParameterIDs::threshold)["value"], 4.0f);

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    OrvidAudioProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (valueOf (restored, ParameterIDs::attack), 3.0f);
    EXPECT_FLOAT_EQ (valueOf (restored, ParameterIDs::autoGain), 1.0f);
}

//==============================================================================
enum class SaveFailure
{
    // Three ways a save is made to fail; in each one the old file and the live state must stay as
    // they were.
    readOnlyFolder,
    readOnlyFile,
    fileSizeLimit
};

class FailedPresetSave : public PresetManagerTest, public ::testing::WithParamInterface<SaveFailure>
{
};

TEST_P (FailedPresetSave, keepsTheOldFileAndTheStateAndReportsFailure)
{
    OrvidAudioProcessor processor;
    const auto folder = userFolder();
    const auto file = folder.getChildFile ("Keep.rcp");
    setValue (processor, ParameterIDs::threshold, 1.0f);
    ASSERT_TRUE (processor.presetManager->savePresetInternal (file));
    const auto oldBytes = textOf (file);

    // The live state then differs from the file in its value, name and flag, so a failed save that
    // still renamed the state or cleared the flag would be caught.
    setValue (processor, ParameterIDs::threshold, 9.0f);
    liveState (processor).setProperty (StateIDs::currentPreset, "Other", nullptr);
    liveState (processor).setProperty (StateIDs::presetModified, true, nullptr);

    bool saved = true;
    {
        // Only one of the three is created for each parameter; the block ends before the checks
        // below, so that object is destroyed first.
        std::unique_ptr<WriteFailures::DiskFull> full;
        std::unique_ptr<WriteFailures::ReadOnlyFolder> readOnly;
        std::unique_ptr<WriteFailures::ReadOnlyFile> readOnlyFile;

        if (GetParam() == SaveFailure::fileSizeLimit)
        {
            full = std::make_unique<WriteFailures::DiskFull>();
            // Stops the test if the size limit could not be set, since the save might then succeed
            // for the wrong reason.
            ASSERT_TRUE (full->armed) << "the file size limit took";
        }
        else if (GetParam() == SaveFailure::readOnlyFile)
        {
            readOnlyFile = std::make_unique<WriteFailures::ReadOnlyFile> (file);
            ASSERT_TRUE (readOnlyFile->holds()) << "the file is read-only for this thread";
        }
        else
        {
            readOnly = std::make_unique<WriteFailures::ReadOnlyFolder> (folder);
        }

        saved = processor.presetManager->savePresetInternal (file);

        if (readOnlyFile != nullptr)
        {
            // Checked while the ReadOnlyFile object still exists, so the file's 0444 mode has not
            // yet been changed by its destruction.
            EXPECT_EQ (readOnlyFile->mode(), (mode_t) 0444) << "the file keeps its mode";
        }
    }

    EXPECT_FALSE (saved);
    EXPECT_EQ (textOf (file), oldBytes);
    EXPECT_EQ (currentName (processor), "Other");
    EXPECT_TRUE ((bool) modifiedFlag (processor));
    // Only Keep.rcp remains, so no temporary file was left by the failed save.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

INSTANTIATE_TEST_SUITE_P (Causes, FailedPresetSave,
                          ::testing::Values (SaveFailure::readOnlyFolder, SaveFailure::readOnlyFile, SaveFailure::fileSizeLimit),
                          [] (const auto& testInfo) -> std::string
                          {
                              // fileSizeLimit breaks out of the switch to the final return, so
                              // every value gets a name.
                              switch (testInfo.param)
                              {
                                  case SaveFailure::readOnlyFolder: return "readOnlyFolder";
                                  case SaveFailure::readOnlyFile:   return "readOnlyFile";
                                  case SaveFailure::fileSizeLimit:  break;
                              }

                              return "fileSizeLimit";
                          });
