#pragma once

#include <gtest/gtest.h>

#include "EditorSettings.h"
#include "HostXErrorHandler.h"
#include "MessagePump.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "TempHome.h"

#include <memory>

namespace WindowTestSupport
{
    using Editor = palvane::license::OrvidAudioProcessorEditor;

    using MessagePump::pumpMessages;
    using MessagePump::pumpUntil;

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
            settingsFolder = TempHome::folder().getChildFile ("window-settings").getNonexistentSibling();
            palvane::license::EditorSettings::useFolder (settingsFolder);
        }

        void TearDown() override
        {
            palvane::license::EditorSettings::useFolder (TempHome::settingsFolder());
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

        juce::File settingsFolder;
        OrvidAudioProcessor processor;
    };
} // namespace WindowTestSupport
