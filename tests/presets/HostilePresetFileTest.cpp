#include "PresetFixtures.h"

#include "ParameterIDs.h"

using namespace PresetFixtures;

namespace
{
    /** A processor with its threshold at 2 and, at hand, the text of a saved
        preset that sets it to 9. */
    class HostilePresetFileTest : public CleanHome
    {
    protected:
        void SetUp() override
        {
            CleanHome::SetUp();
            processor = std::make_unique<OrvidAudioProcessor>();
            ASSERT_TRUE (folder.createDirectory().wasOk());

            const auto nine = folder.getChildFile ("Nine.rcp");
            setValue (*processor, ParameterIDs::threshold, 9.0f);
            ASSERT_TRUE (processor->presetManager->savePresetInternal (nine));
            presetText = textOf (nine);
            ASSERT_TRUE (nine.deleteFile());

            setValue (*processor, ParameterIDs::threshold, 2.0f);
            before = state();
        }

        void TearDown() override
        {
            processor.reset();
            CleanHome::TearDown();
        }

        juce::String state() const { return processor->parameterState->copyState().toXmlString(); }

        bool load (const juce::File& file) { return processor->presetManager->loadPreset (file); }

        juce::File write (const char* name, const std::string& text) const
        {
            const auto file = folder.getChildFile (name);
            EXPECT_TRUE (file.replaceWithData (text.data(), text.size()));
            return file;
        }

        const juce::File folder = PresetFiles::presetFolder().getChildFile ("User");
        std::unique_ptr<OrvidAudioProcessor> processor;
        std::string presetText;
        juce::String before;
    };

    std::string nested (int levels)
    {
        std::string text;

        for (int i = 0; i < levels; ++i)
            text += "<a>";

        for (int i = 0; i < levels; ++i)
            text += "</a>";

        return text;
    }
} // namespace

TEST_F (HostilePresetFileTest, aFifoOrADeviceNamedLikeAPresetIsRefusedUnread)
{
    // Read, either would hand over a preset or never end.
    FifoWithContent fifo (folder.getChildFile ("Fifo.rcp"), presetText);
    ASSERT_TRUE (fifo.exists());
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (folder.getChildFile ("Zero.rcp"), false));

    for (const auto* name : { "Fifo.rcp", "Zero.rcp" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (load (folder.getChildFile (name)));
        EXPECT_EQ (state(), before);
    }
}

TEST_F (HostilePresetFileTest, aFileLargerThanAnyPresetIsRefusedUnread)
{
    // A valid preset padded with a hole of zero bytes: only its size is wrong.
    const auto file = write ("Big.rcp", presetText);
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), PresetFiles::maximumFileSize + 1), 0);

    EXPECT_FALSE (load (file));
    EXPECT_EQ (state(), before);

    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), PresetFiles::maximumFileSize), 0);
    EXPECT_TRUE (load (file));
    EXPECT_FLOAT_EQ (valueOf (*processor, ParameterIDs::threshold), 9.0f);
}

TEST_F (HostilePresetFileTest, xmlNestingDeeperThanAPresetIsRefusedBeforeItIsParsed)
{
    // JUCE's parser recurses once per level (and once per entity it
    // expands) and runs out of stack long before 100,000.
    const auto deep = nested (100000);

    const std::pair<const char*, std::string> cases[] = {
        { "one level too deep", "<Hexalon><PARAM id=\"knob3\" value=\"9\"><x/></PARAM></Hexalon>" },
        { "100,000 levels", deep },
        { "levels after a stray quote", "<Hexalon><x \"" + deep + "\"/></Hexalon>" },
        { "levels in an entity's name", "<Hexalon>&" + deep + ";</Hexalon>" },
        { "an entity that expands itself", "<!DOCTYPE x [<!ENTITY e \"&&e;\">]><x>&e;</x>" },
    };

    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        ASSERT_LE ((juce::int64) text.size(), PresetFiles::maximumFileSize);

        EXPECT_FALSE (load (write ("Deep.rcp", text)));
        EXPECT_EQ (state(), before);
    }
}

TEST_F (HostilePresetFileTest, whatAPresetNeverHoldsIsLeftOutOfTheState)
{
    // What the same preset without the extras leaves behind.
    ASSERT_TRUE (load (write ("Clean.rcp", presetText)));
    juce::MemoryBlock cleanBlob;
    processor->getStateInformation (cleanBlob);

    // A saved preset plus thousands of other children, another root
    // attribute, a parameter that does not exist and a second entry for one
    // that does (the later one counts).
    juce::String stray;
    stray.preallocateBytes (20000 * 24 + 100); // else every append copies all that came before

    for (int i = 0; i < 20000; ++i)
        stray << "<junk n=\"" << i << "\"/>";

    stray << "<PARAM id=\"nope\" value=\"1\"/><PARAM id=\"knob3\" value=\"7.0\" extra=\"x\"/>";

    const auto text = juce::String (presetText).replace ("</Hexalon>", stray + "</Hexalon>")
                                               .replace ("<Hexalon ", "<Hexalon Other=\"1\" ");
    ASSERT_TRUE (load (write ("Stray.rcp", text.toStdString())));
    EXPECT_FLOAT_EQ (valueOf (*processor, ParameterIDs::threshold), 7.0f);

    const auto tree = processor->parameterState->copyState();
    EXPECT_EQ (tree.getNumProperties(), 2);
    EXPECT_EQ (tree.getNumChildren(), processor->getParameters().size());

    for (const auto& child : tree)
        EXPECT_EQ (child.getNumProperties(), 2) << child.toXmlString();

    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    EXPECT_EQ (blob.getSize(), cleanBlob.getSize());
}

TEST_F (HostilePresetFileTest, everyPresetASaveWritesStillLoads)
{
    // Names that the writer escapes as entities and character references.
    const juce::String names[] = { "Rock & \"Roll\" <1> 'x'", "Tab\there",
                                   juce::CharPointer_UTF8 ("\xc3\x9c" "n\xc3\xaf" "c\xc3\xb8" "de \xe2\x98\x83") };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto file = folder.getChildFile (name + ".rcp");
        setValue (*processor, ParameterIDs::threshold, 9.0f);
        ASSERT_TRUE (processor->presetManager->savePresetInternal (file));
        processor->parameterState->state.setProperty (StateIDs::currentPreset, "Other", nullptr);
        setValue (*processor, ParameterIDs::threshold, 2.0f);

        EXPECT_TRUE (load (file));
        EXPECT_EQ (processor->parameterState->state[StateIDs::currentPreset].toString(), name);
        EXPECT_FLOAT_EQ (valueOf (*processor, ParameterIDs::threshold), 9.0f);
    }

    // Comments, processing instructions and CDATA, as a text editor may leave them.
    setValue (*processor, ParameterIDs::threshold, 2.0f);
    const auto edited = juce::String (presetText).replace ("<Hexalon ", "<!-- edited -->\r\n<Hexalon ")
                                                 .replace ("</Hexalon>", "<?note x?><![CDATA[<a><a>]]></Hexalon>");
    EXPECT_TRUE (load (write ("Edited.rcp", edited.toStdString())));
    EXPECT_FLOAT_EQ (valueOf (*processor, ParameterIDs::threshold), 9.0f);
}
