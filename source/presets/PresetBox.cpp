#include "PresetBox.h"

#include "ParameterIDs.h"
#include "PluginProcessor.h"
#include "PresetFiles.h"
#include "PresetReader.h"

#include <limits>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace
{
    /** For its lifetime, the one change of the favourites file of a preset
        folder that is under way, among every writer in this process and in
        others.

        On POSIX systems it is a lock on the folder itself, which is never
        replaced as the file is and needs no file of its own. A folder that
        cannot be opened or locked (missing, or on a file system without
        locks) is not waited for: the change goes ahead unguarded, as it
        would anywhere else. Only a lock that another writer really holds
        makes it wait, and then give up.
    */
    class FavoritesLock
    {
    public:
        FavoritesLock (const juce::File& folder, int waitMs)
        {
           #if JUCE_WINDOWS
            lock = std::make_unique<juce::InterProcessLock> ("HexalonV3 favourites "
                                                             + juce::String::toHexString (folder.getFullPathName().toLowerCase().hashCode64()));
            busy = ! lock->enter (waitMs);
           #else
            descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);

            if (descriptor < 0)
                return;

            const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, waitMs);

            while (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
            {
                if (errno == EINTR)
                    continue;

                if (errno != EWOULDBLOCK)
                    break;

                if ((juce::int32) (giveUpAt - juce::Time::getMillisecondCounter()) <= 0)
                {
                    busy = true;
                    break;
                }

                juce::Thread::sleep (5);
            }
           #endif
        }

        ~FavoritesLock()
        {
           #if ! JUCE_WINDOWS
            // Closing the folder releases its lock.
            if (descriptor >= 0)
                ::close (descriptor);
           #endif
        }

        /** True when another writer held the lock for the whole wait. */
        bool isBusy() const noexcept { return busy; }

    private:
        bool busy = false;

       #if JUCE_WINDOWS
        std::unique_ptr<juce::InterProcessLock> lock;
       #else
        int descriptor = -1;
       #endif

        JUCE_DECLARE_NON_COPYABLE (FavoritesLock)
    };

    /** Well-formed UTF-8 as the standard defines it: no stray continuation
        byte, no overlong form, no surrogate, nothing beyond U+10FFFF, and
        no NUL. */
    bool isCleanUtf8 (const unsigned char* bytes, size_t size)
    {
        for (size_t i = 0; i < size;)
        {
            const auto lead = bytes[i];

            if (lead == 0)
                return false;

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t length = 0;
            juce::uint32 lowest = 0, code = 0;

            if ((lead & 0xe0) == 0xc0)      { length = 2; lowest = 0x80;    code = lead & 0x1fu; }
            else if ((lead & 0xf0) == 0xe0) { length = 3; lowest = 0x800;   code = lead & 0x0fu; }
            else if ((lead & 0xf8) == 0xf0) { length = 4; lowest = 0x10000; code = lead & 0x07u; }
            else                            return false;

            if (length > size - i)
                return false;

            for (size_t k = 1; k < length; ++k)
            {
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return false;

                code = (code << 6) | (bytes[i + k] & 0x3fu);
            }

            if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;

            i += length;
        }

        return true;
    }

    /** Replaces the entries with the lines of favourites file content,
        trimmed, blank ones left out.

        The bytes are split into lines before they are decoded: a line that
        is not clean UTF-8 (a block of zeros left by a crash, a name written
        in another encoding) is no entry, and every entry after it is still
        read. Such lines go to unread as they are, so that a rewrite of the
        file keeps them. */
    void parseFavoriteEntries (const unsigned char* data, size_t size, juce::StringArray& entries,
                               std::vector<FavoritesManager::UnreadLine>& unread)
    {
        entries.clearQuick();
        unread.clear();

        auto addLine = [&entries] (const juce::String& line)
        {
            if (auto trimmed = line.trim(); trimmed.isNotEmpty())
                entries.add (trimmed);
        };

        // A file saved as UTF-16 by some editor has a zero in every other
        // byte: it is decoded whole, as text with a byte-order mark.
        if (size >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff)))
        {
            juce::StringArray lines;
            lines.addLines (juce::String::createStringFromData (data, (int) size));

            for (const auto& line : lines)
                addLine (line);

            return;
        }

        if (size >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf)
        {
            data += 3;
            size -= 3;
        }

        // Lines end in LF, CR LF or CR.
        for (size_t start = 0; start < size;)
        {
            auto end = start;

            while (end < size && data[end] != '\n' && data[end] != '\r')
                ++end;

            if (isCleanUtf8 (data + start, end - start))
                addLine (juce::String::fromUTF8 (reinterpret_cast<const char*> (data + start), (int) (end - start)));
            else
                unread.push_back ({ juce::MemoryBlock (data + start, end - start), entries.size() });

            start = end + 1;

            if (end < size && data[end] == '\r' && start < size && data[start] == '\n')
                ++start;
        }
    }

    /** Replaces the entries with those of a favourites file (see
        parseFavoriteEntries). A missing file leaves the entries as they are;
        so does something there that cannot be read as a favourites file, and
        the result is then false. */
    bool readFavoriteEntries (const juce::File& file, juce::StringArray& entries,
                              std::vector<FavoritesManager::UnreadLine>& unread)
    {
        juce::MemoryBlock bytes;
        const auto result = PresetFiles::readFile (file, bytes);

        if (result != PresetFiles::ReadResult::read)
            return result == PresetFiles::ReadResult::missing;

        parseFavoriteEntries (static_cast<const unsigned char*> (bytes.getData()), bytes.getSize(), entries, unread);
        return true;
    }

    /** An entry as a line of the favourites file. */
    juce::MemoryBlock lineOf (const juce::String& entry)
    {
        return PresetFiles::textWithCrLf (entry + "\n");
    }

    /** True when the entry, written as saveFavorites writes it, reads back
        as exactly itself, also as the file's first line, where U+FEFF would
        be taken for a byte-order mark. The reading itself decides, so the
        two cannot disagree. */
    bool readsBackAsItself (const juce::String& entry)
    {
        const auto line = lineOf (entry);
        juce::StringArray entries;
        std::vector<FavoritesManager::UnreadLine> unread;
        parseFavoriteEntries (static_cast<const unsigned char*> (line.getData()), line.getSize(), entries, unread);

        return unread.empty() && entries.size() == 1 && entries[0] == entry;
    }
} // namespace

//==============================================================================
FavoritesManager::FavoritesManager (const juce::File& presetFolder)
    : presetRoot (presetFolder),
      favoritesFile (presetFolder.getChildFile ("Favorites.txt"))
{
    readFavoriteEntries (favoritesFile, relativePaths, unreadLines);
}

juce::String FavoritesManager::relativePathOf (const juce::File& presetFile) const
{
    return presetFile.getRelativePathFrom (presetRoot);
}

bool FavoritesManager::isFavorite (const juce::File& presetFile) const
{
    return relativePaths.contains (relativePathOf (presetFile));
}

bool FavoritesManager::toggleFavorite (const juce::File& presetFile)
{
    const auto entry = relativePathOf (presetFile);

    // What the user saw decides between adding and removing; the file decides
    // what the rest of the list is. A file that is there but cannot be read
    // may hold entries this instance never saw, so it is not replaced.
    const bool wasFavorite = relativePaths.contains (entry);
    lastRefusal = Refusal::none;

    // An entry that would read back as another (or as none) would show as a
    // favourite now and be gone at the next read.
    if (! wasFavorite && ! readsBackAsItself (entry))
    {
        lastRefusal = Refusal::nameNotKept;
        return false;
    }

    // Shown only once the file holds it: the heart and the menu never
    // promise a favourite that the next start will not find.
    const auto shown = relativePaths;
    const auto shownUnread = unreadLines;
    const auto refuse = [&] (Refusal why)
    {
        relativePaths = shown;
        unreadLines = shownUnread;
        lastRefusal = why;
        return false;
    };

    const FavoritesLock lock (presetRoot, lockWaitMs);

    if (lock.isBusy())
        return refuse (Refusal::busy);

    if (! readFavoriteEntries (favoritesFile, relativePaths, unreadLines))
        return refuse (Refusal::fileUnusable);

    if (wasFavorite)
        removeEveryEntry (entry);
    else if (! relativePaths.contains (entry))
        relativePaths.add (entry);

    if (afterReading != nullptr)
        afterReading();

    if (saveFavorites())
        return true;

    return refuse (lastRefusal);
}

void FavoritesManager::removeEveryEntry (const juce::String& entry)
{
    for (int i = relativePaths.size(); --i >= 0;)
    {
        if (relativePaths[i] != entry)
            continue;

        relativePaths.remove (i);

        // The lines that are no entries stay where they stood among the rest.
        for (auto& line : unreadLines)
            if (line.entriesBefore > i)
                --line.entriesBefore;
    }
}

bool FavoritesManager::saveFavorites()
{
    juce::MemoryOutputStream text;
    size_t nextUnread = 0;

    const auto writeUnreadLinesBefore = [&] (int entry)
    {
        for (; nextUnread < unreadLines.size() && unreadLines[nextUnread].entriesBefore <= entry; ++nextUnread)
        {
            text << unreadLines[nextUnread].bytes;
            text.write ("\r\n", 2);
        }
    };

    for (int i = 0; i < relativePaths.size(); ++i)
    {
        writeUnreadLinesBefore (i);
        text << lineOf (relativePaths[i]);
    }

    writeUnreadLinesBefore (std::numeric_limits<int>::max());

    // A larger file would be refused unread at the next start, and every
    // favourite with it.
    if ((juce::int64) text.getDataSize() > PresetFiles::maximumFileSize)
    {
        lastRefusal = Refusal::tooLarge;
        return false;
    }

    if (PresetFiles::replaceContent (favoritesFile, text.getData(), text.getDataSize()))
        return true;

    lastRefusal = Refusal::fileUnusable;
    return false;
}

//==============================================================================
ProcessorPresetManager::ProcessorPresetManager (OrvidAudioProcessor& owner, juce::AudioProcessorValueTreeState& state)
    : processor (owner),
      parameterState (&state),
      presetModifiedId (StateIDs::presetModified),
      currentPresetId (StateIDs::currentPreset),
      presetRoot (PresetFiles::presetFolder()),
      presetExtension (".rcp")
{
    presetRoot.createDirectory();

    state.state.setProperty (currentPresetId, "Default", nullptr);
    state.state.setProperty (presetModifiedId, false, nullptr);

    favoritesManager = std::make_unique<FavoritesManager> (presetRoot);

    // A deleted "Default" comes back at the next start.
    const auto defaultPreset = presetRoot.getChildFile ("Default" + presetExtension);

    if (! defaultPreset.existsAsFile())
        savePresetInternal (defaultPreset);
}

ProcessorPresetManager::~ProcessorPresetManager() = default;

bool ProcessorPresetManager::savePresetInternal (juce::File file)
{
    const auto name = file.getFileNameWithoutExtension();
    const auto restoresBefore = hostRestores.load();

    // The file records its own name and a cleared flag, but the live state
    // only takes them once the file is safely written.
    auto toWrite = processor.copyWholeState();
    toWrite.setProperty (currentPresetId, name, nullptr);
    toWrite.setProperty (presetModifiedId, false, nullptr);

    const auto xml = toWrite.createXml();

    if (xml == nullptr)
        return false;

    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";

    const auto bytes = PresetFiles::textWithCrLf (xml->toString (format));

    if (! PresetFiles::replaceContent (file, bytes.getData(), bytes.getSize()))
        return false;

    // Under the state's lock: a host may be copying the state for its
    // project on another thread.
    processor.setCurrentPresetName (name);
    remember (file, name, restoresBefore);
    return true;
}

bool ProcessorPresetManager::loadPreset (juce::File file)
{
    const auto preset = PresetReader::read (file, parameterIds());

    if (! preset.tree.isValid())
        return false;

    const auto restoresBefore = hostRestores.load();
    juce::String name;

    if (preset.form == PresetReader::Preset::Form::xml)
    {
        // The state keeps its type; the file's properties and children
        // replace everything else.
        auto newState = processor.copyWholeState();
        newState.copyPropertiesAndChildrenFrom (preset.tree, nullptr);
        name = newState[currentPresetId].toString();
        processor.replaceWholeState (newState);
    }
    else
    {
        name = preset.tree[currentPresetId].toString();
        processor.replaceWholeState (preset.tree);
    }

    remember (file, name, restoresBefore);
    return true;
}

void ProcessorPresetManager::remember (const juce::File& file, const juce::String& name, std::uint32_t restoresBefore)
{
    remembered = { file, name, restoresBefore };
}

juce::File ProcessorPresetManager::rememberedFile() const
{
    if (remembered.hostRestores != hostRestores.load()
        || processor.currentPresetProperties().name != remembered.name
        || ! PresetFiles::isRegularFile (remembered.file))
        return {};

    return remembered.file;
}

void ProcessorPresetManager::restoreState (const juce::ValueTree& state, const juce::File& currentFile)
{
    const auto restoresBefore = hostRestores.load();
    processor.replaceWholeState (state);
    remember (currentFile, state[currentPresetId].toString(), restoresBefore);
}

void ProcessorPresetManager::forgetRememberedFile() noexcept
{
    hostRestores.fetch_add (1);
}

juce::StringArray ProcessorPresetManager::parameterIds() const
{
    juce::StringArray ids;

    for (auto* parameter : processor.getParameters())
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
            ids.add (withId->paramID);

    return ids;
}
