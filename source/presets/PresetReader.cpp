#include "PresetReader.h"

#include "ParameterIDs.h"
#include "PresetFiles.h"
#include "StateBlob.h"

#include <cstring>
#include <map>

namespace
{
    /** Follows XML text the way juce::XmlDocument reads it, counting how deep
        elements nest, without building anything.

        Only the plain XML that JUCE's writer produces is followed. Where
        XmlDocument is lenient it can see a structure other than the text's
        (after a stray quote or an unquoted value in a tag, an over-long
        character reference, an unknown entity, whose name it reads up to the
        next ";" and may parse as elements, or entities from a DTD, which it
        expands recursively), so all of those are refused instead.
    */
    class NestingCheck
    {
    public:
        explicit NestingCheck (const char* utf8Text) : p (utf8Text) {}

        bool nestsWithin (int maximumDepth)
        {
            // The root element, after any header, comments and whitespace;
            // a DTD is refused here.
            if (! skipWhitespaceAndComments() || ! atStartTag())
                return false;

            for (int depth = 1;; ++depth)
            {
                if (depth > maximumDepth || ! readStartTag())
                    return false;

                if (selfClosed)
                    --depth;

                // Text and end tags up to the next start tag; the text after
                // the root element plays no part, as for XmlDocument.
                for (;;)
                {
                    if (depth == 0)
                        return true;

                    if (! skipContent())
                        return false;

                    if (atStartTag())
                        break;

                    if (! readEndTag())
                        return false;

                    --depth;
                }
            }
        }

    private:
        static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

        static bool isNameChar (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        }

        static bool isDigit (char c, bool hex) noexcept
        {
            return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        }

        bool startsWith (const char* prefix) const noexcept { return std::strncmp (p, prefix, std::strlen (prefix)) == 0; }

        bool skipPast (const char* terminator) noexcept
        {
            const auto* found = std::strstr (p, terminator);

            if (found == nullptr)
                return false;

            p = found + std::strlen (terminator);
            return true;
        }

        void skipSpaces() noexcept
        {
            while (isSpace (*p))
                ++p;
        }

        void skipName() noexcept
        {
            while (isNameChar (*p))
                ++p;
        }

        bool atStartTag() const noexcept { return p[0] == '<' && isNameChar (p[1]); }

        /** Whitespace, comments and processing instructions (the header is
            one), as XmlDocument skips them between elements. */
        bool skipWhitespaceAndComments() noexcept
        {
            for (;;)
            {
                skipSpaces();

                if (startsWith ("<!--"))
                {
                    p += 4;

                    if (! skipPast ("-->"))
                        return false;
                }
                else if (startsWith ("<?"))
                {
                    p += 2;

                    if (! skipPast ("?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        /** "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" or a character
            reference short enough for XmlDocument to read whole. */
        bool skipReference() noexcept
        {
            ++p;

            for (const auto* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
                if (startsWith (named))
                {
                    p += std::strlen (named);
                    return true;
                }

            if (*p++ != '#')
                return false;

            const bool hex = *p == 'x';
            const int maximumDigits = hex ? 8 : 12;
            int digits = 0;

            if (hex)
                ++p;

            while (isDigit (*p, hex) && digits <= maximumDigits)
            {
                ++p;
                ++digits;
            }

            if (digits == 0 || digits > maximumDigits || *p != ';')
                return false;

            ++p;
            return true;
        }

        /** "<name", attributes with quoted values, then ">" or "/>". */
        bool readStartTag() noexcept
        {
            ++p;
            skipName();

            for (;;)
            {
                skipSpaces();

                if (p[0] == '/' && p[1] == '>')
                {
                    p += 2;
                    selfClosed = true;
                    return true;
                }

                if (*p == '>')
                {
                    ++p;
                    selfClosed = false;
                    return true;
                }

                if (! isNameChar (*p))
                    return false;

                skipName();
                skipSpaces();

                if (*p != '=')
                    return false;

                ++p;
                skipSpaces();

                if (*p != '"' && *p != '\'')
                    return false;

                const auto quote = *p++;

                while (*p != quote)
                {
                    if (*p == 0)
                        return false;

                    if (*p != '&')
                        ++p;
                    else if (! skipReference())
                        return false;
                }

                ++p;
            }
        }

        /** "</name>", space allowed before the ">". */
        bool readEndTag() noexcept
        {
            if (p[0] != '<' || p[1] != '/' || ! isNameChar (p[2]))
                return false;

            p += 2;
            skipName();
            skipSpaces();

            if (*p != '>')
                return false;

            ++p;
            return true;
        }

        /** Text, references, comments, processing instructions and CDATA up
            to the next tag; false at anything else. */
        bool skipContent() noexcept
        {
            for (;;)
            {
                if (! skipWhitespaceAndComments())
                    return false;

                if (startsWith ("<![CDATA["))
                {
                    p += 9;

                    if (! skipPast ("]]>"))
                        return false;
                }
                else if (*p == '<')
                {
                    return true;
                }
                else if (*p == '&')
                {
                    if (! skipReference())
                        return false;
                }
                else if (*p == 0)
                {
                    return false;
                }
                else
                {
                    ++p;
                }
            }
        }

        const char* p;
        bool selfClosed = false;
    };

    const juce::Identifier parameterType { StateIDs::parameterType };
    const juce::Identifier parameterIdProperty { StateIDs::parameterId };
    const juce::Identifier parameterValueProperty { StateIDs::parameterValue };

    /** The part of a loaded tree that a preset carries. */
    juce::ValueTree presetPartOf (const juce::ValueTree& loaded, const juce::StringArray& parameterIds)
    {
        if (! loaded.isValid())
            return {};

        juce::ValueTree preset (loaded.getType());

        for (const auto* property : { StateIDs::currentPreset, StateIDs::presetModified })
            if (loaded.hasProperty (property))
                preset.setProperty (property, loaded[property], nullptr);

        std::map<juce::String, juce::ValueTree> parameters;

        for (const auto& child : loaded)
        {
            const auto id = child[parameterIdProperty].toString();

            if (! child.hasType (parameterType) || ! parameterIds.contains (id))
                continue;

            juce::ValueTree parameter (parameterType);
            parameter.setProperty (parameterIdProperty, child[parameterIdProperty], nullptr);

            if (child.hasProperty (parameterValueProperty))
                parameter.setProperty (parameterValueProperty, child[parameterValueProperty], nullptr);

            // A later entry for the same parameter overrides an earlier one,
            // as it does when the whole tree is applied.
            if (const auto known = parameters.find (id); known != parameters.end())
            {
                known->second.copyPropertiesFrom (parameter, nullptr);
                continue;
            }

            parameters.emplace (id, parameter);
            preset.appendChild (parameter, nullptr);
        }

        return preset;
    }
} // namespace

namespace PresetReader
{
    Preset read (const juce::File& file, const juce::StringArray& parameterIds)
    {
        juce::MemoryBlock bytes;

        if (PresetFiles::readFile (file, bytes) != PresetFiles::ReadResult::read || bytes.isEmpty())
            return {};

        const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());

        if (NestingCheck (text.toRawUTF8()).nestsWithin (maximumDepth))
            if (const auto xml = juce::XmlDocument::parse (text))
                if (auto tree = presetPartOf (juce::ValueTree::fromXml (*xml), parameterIds); tree.isValid())
                    return { tree, Preset::Form::xml };

        return { presetPartOf (StateBlob::read (bytes.getData(), bytes.getSize()), parameterIds), Preset::Form::stateBlob };
    }
} // namespace PresetReader
