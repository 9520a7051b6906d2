#pragma once

#include <gtest/gtest.h>

#include "EditorSettings.h"
#include "HostXErrorHandler.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "TempHome.h"

#include <cstdlib>
#include <iostream>
#include <memory>

namespace juce
{
    // JUCE's own step of a dispatch loop; the plug-in builds without modal
    // loops, so runDispatchLoopUntil does not exist here.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace WindowTestSupport
{
    using Editor = palvane::license::OrvidAudioProcessorEditor;

    /** Delivers posted messages and timer callbacks for a while. */
    inline void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    /** Event times of their own, so separate gestures never merge into a
        double click and the two clicks of one always do. */
    inline juce::int64 nextEventTime (int afterMilliseconds)
    {
        static auto time = juce::Time::currentTimeMillis();
        time += afterMilliseconds;
        return time;
    }

    /** A mouse event at a point in window pixels, through the window's
        desktop peer, so JUCE's own hit-testing decides who gets it. */
    inline void sendMouse (juce::Component& window, juce::Point<float> position, juce::ModifierKeys buttons, juce::int64 time)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    /** A left-button press and release at a point in window pixels, with
        keys held. JUCE takes the keys from its record of the keyboard, not
        from the mouse event. */
    inline void click (juce::Component& window, juce::Point<float> position, juce::ModifierKeys keys = {}, int afterMilliseconds = 1000)
    {
        const auto keyboard = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = keys;
        sendMouse (window, position, juce::ModifierKeys::leftButtonModifier, nextEventTime (afterMilliseconds));
        sendMouse (window, position, {}, nextEventTime (20));
        juce::ModifierKeys::currentModifiers = keyboard;
    }

    /** A folder of the build tree for pictures people look at. */
    inline juce::File screenshotFolder (const char* name)
    {
        const auto folder = juce::File (HEXALON_BINARY_DIR).getChildFile (name);
        folder.createDirectory();
        return folder;
    }

    /** Writes a picture for people to look at, and says where. */
    inline void writePng (const juce::Image& image, const juce::File& file, const char* what)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        std::cout << what << ": " << file.getFullPathName() << std::endl;
    }

    /** Shows the window in a desktop window of its own, as a host does. */
    inline void showOnDesktop (juce::Component& window)
    {
        installHostXErrorHandler();
        window.setVisible (true);
        window.addToDesktop (0);
        ASSERT_NE (window.getPeer(), nullptr);
    }

    /** A window opened the way a plug-in wrapper opens it, and closed the
        same way: the processor is told before the window goes. */
    class OpenWindow
    {
    public:
        explicit OpenWindow (OrvidAudioProcessor& p)
            : processor (p),
              editor (dynamic_cast<Editor*> (p.createEditorIfNeeded()))
        {
        }

        ~OpenWindow() { close(); }

        void close()
        {
            if (editor == nullptr)
                return;

            processor.editorBeingDeleted (editor.get());
            editor.reset();
        }

        Editor* operator->() const { return editor.get(); }
        Editor& operator*() const { return *editor; }
        Editor* get() const { return editor.get(); }

    private:
        OrvidAudioProcessor& processor;
        std::unique_ptr<Editor> editor;
    };

    /** A processor, and a settings folder of the test's own, so no test sees
        the sizes another one left behind. */
    class WindowFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            previousFolder = juce::SystemStats::getEnvironmentVariable (palvane::license::EditorSettings::folderVariable, {});
            settingsFolder = TempHome::folder().getChildFile ("window-settings").getNonexistentSibling();
            ::setenv (palvane::license::EditorSettings::folderVariable, settingsFolder.getFullPathName().toRawUTF8(), 1);
        }

        void TearDown() override
        {
            ::setenv (palvane::license::EditorSettings::folderVariable, previousFolder.toRawUTF8(), 1);
            settingsFolder.deleteRecursively();
        }

        juce::File settingsFile() const { return settingsFolder.getChildFile ("HexalonV3.settings"); }

        /** Writes one key into the settings file as a user editing it would. */
        void storeSetting (const juce::String& key, const juce::String& text) const
        {
            juce::PropertiesFile file (settingsFile(), palvane::license::EditorSettings::options());
            file.setValue (key, text);
            ASSERT_TRUE (file.save());
        }

        /** The settings as they are on disk now. */
        std::unique_ptr<juce::PropertiesFile> settingsOnDisk() const
        {
            return std::make_unique<juce::PropertiesFile> (settingsFile(), palvane::license::EditorSettings::options());
        }

        juce::String previousFolder;
        juce::File settingsFolder;
        OrvidAudioProcessor processor;
    };
} // namespace WindowTestSupport
