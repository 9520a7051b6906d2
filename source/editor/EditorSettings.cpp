#include "EditorSettings.h"

#include <cmath>

namespace palvane::license::EditorSettings
{
    namespace
    {
        juce::File& folderInUse()
        {
            static juce::File folder;
            return folder;
        }
    } // namespace

    double sizeRatio (const juce::PropertySet& settings)
    {
        const auto text = settings.getValue (sizeRatioKey).trim();

        if (text.isEmpty())
            return 1.0;

        // The whole text must be the number: JUCE's reading alone takes
        // "nan", and a number from the front of any text. Read as JUCE
        // reads numbers, whatever the host's locale.
        auto rest = text.getCharPointer();
        const auto value = juce::CharacterFunctions::readDoubleValue (rest);

        if (! rest.isEmpty() || ! std::isfinite (value))
            return 1.0;

        return value;
    }

    juce::PropertiesFile::Options options()
    {
        juce::PropertiesFile::Options o;
        o.applicationName = "HexalonV3";
        o.filenameSuffix = "settings";
        o.folderName = {};
        o.osxLibrarySubFolder = "Application Support";
        o.commonToAllUsers = true;
        o.ignoreCaseOfKeyNames = false;
        o.doNotSave = false;
        o.millisecondsBeforeSaving = 3000;
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        o.processLock = nullptr;

        // An absolute folder name replaces JUCE's base folders for both files.
        if (folderInUse() != juce::File())
            o.folderName = folderInUse().getFullPathName();

        return o;
    }

    void useFolder (const juce::File& absoluteFolder)
    {
        folderInUse() = absoluteFolder;
    }

    juce::PropertiesFile* settingsObject (juce::ApplicationProperties& properties)
    {
        // The first call saves the machine-wide file once, as a test of
        // whether it can be written; the per-user file stands in when not.
        return properties.getCommonSettings (true);
    }
} // namespace palvane::license::EditorSettings

void hexalonUseSettingsFolder (const char* absolutePath)
{
    if (absolutePath != nullptr && juce::File::isAbsolutePath (absolutePath))
        palvane::license::EditorSettings::useFolder (juce::File (absolutePath));
}
