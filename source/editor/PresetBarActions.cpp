#include "PresetBarActions.h"

#include "CurrentPresetFile.h"
#include "PluginProcessor.h"
#include "PresetBox.h"
#include "PresetFiles.h"
#include "PresetSelectorWrapper.h"
#include "UserPresetTarget.h"

#include <algorithm>

namespace palvane::license
{
    PresetBarActions::PresetBarActions (juce::Component& w, ProcessorPresetManager& m, ModernPresetSelectorWrapper& b,
                                        HeartFavButton& h, juce::LookAndFeel& style, StateHistory& undoHistory)
        : window (w), manager (m), browser (b), heart (h), dialogStyle (style), history (undoHistory)
    {
    }

    PresetBarActions::~PresetBarActions()
    {
        closeDialog();
    }

    juce::String PresetBarActions::currentName() const
    {
        return browser.currentPresetName();
    }

    //==============================================================================
    void PresetBarActions::toggleFavourite()
    {
        bool refused = false;

        if (auto* favourites = manager.favoritesManager.get())
        {
            if (const auto file = CurrentPresetFile::resolve (browser); file.existsAsFile())
            {
                refused = ! favourites->toggleFavorite (file);
                browser.refresh();
            }
        }

        updateHeartButton();

        if (refused)
            tellFavoritesUnchanged();
    }

    void PresetBarActions::tellFavoritesUnchanged()
    {
        if (dialog != nullptr)
            return;

        using Refusal = FavoritesManager::Refusal;
        const auto why = manager.favoritesManager != nullptr ? manager.favoritesManager->lastRefusal : Refusal::none;
        juce::String text;

        switch (why)
        {
            case Refusal::busy:
                text = "The favorites list could not be changed: another instance of the plug-in is changing it "
                       "right now. Please try again.";
                break;

            case Refusal::tooLarge:
                text = "The favorites list could not be changed: \"Favorites.txt\" would grow larger than the "
                       "1 MB the plug-in reads.";
                break;

            case Refusal::nameNotKept:
                text = "This preset cannot be a favorite: its file name cannot be stored in \"Favorites.txt\" "
                       "(it is not UTF-8 text, holds a line break, or begins or ends with a space).";
                break;

            case Refusal::none:
            case Refusal::fileUnusable:
                text = "The favorites list could not be changed: \"Favorites.txt\" in the preset folder cannot be "
                       "read or written.";
                break;
        }

        show (PresetDialog::notice ("Favorites", text, dialogStyle));
    }

    void PresetBarActions::updateHeartButton()
    {
        bool mark = false;

        if (const auto* favourites = manager.favoritesManager.get())
            if (const auto file = CurrentPresetFile::resolve (browser); file.existsAsFile())
                mark = favourites->isFavorite (file);

        if (mark != heart.isFavorite)
        {
            heart.isFavorite = mark;
            heart.repaint();
        }
    }

    //==============================================================================
    void PresetBarActions::step (int direction)
    {
        // One read of the folder serves the step and the browser: loading a
        // preset writes nothing there.
        const auto folder = PresetFiles::FolderTree::read (manager.presetRoot, manager.presetExtension);
        const auto list = folder.flatList();

        if (! list.empty())
        {
            const auto n = (int) list.size();
            // The file last loaded or saved is where the user is; its name
            // may be another file's too, or not its own.
            auto i = -1;

            if (const auto current = manager.rememberedFile(); current != juce::File())
                if (const auto found = std::find (list.begin(), list.end(), current); found != list.end())
                    i = (int) std::distance (list.begin(), found);

            if (i < 0)
                i = ModernPresetSelectorWrapper::indexOfPreset (list, currentName());

            auto j = direction < 0 ? (i > 0 ? i - 1 : n - 1) : (i + 1) % n;
            bool loaded = false;

            {
                // The undo point is the state before the load; the controls
                // that follow the load record nothing of their own.
                history.saveUndoState();
                StateHistory::ScopedRestore loading (history);

                // A broken file is stepped over: otherwise it would stand in
                // the way for good, since a failed load leaves the current preset.
                for (int tries = 0; tries < n && ! loaded; ++tries)
                {
                    loaded = manager.loadPreset (list[(size_t) j]);
                    j = (j + (direction < 0 ? n - 1 : 1)) % n;
                }
            }

            browser.refresh (folder.numberedLayout());

            if (! loaded && dialog == nullptr)
                show (PresetDialog::notice ("Load Preset", "No preset in the preset folder could be loaded.", dialogStyle));
        }

        updateHeartButton();
    }

    //==============================================================================
    void PresetBarActions::save()
    {
        if (dialog != nullptr)
            return;

        show (PresetDialog::save (currentName(), dialogStyle,
                                  [this] (const PresetDialog& d) { return saveAs (d.enteredName()); }));
    }

    juce::String PresetBarActions::saveAs (const juce::String& enteredText)
    {
        const auto target = UserPresetTarget::choose (manager.presetRoot, enteredText, manager.presetExtension);

        if (target.problem.isNotEmpty())
            return target.problem;

        if (! manager.savePresetInternal (target.file))
        {
            const auto shownPath = "\"" + target.file.getRelativePathFrom (manager.presetRoot) + "\"";

            switch (PresetFiles::linkProblemOf (target.file))
            {
                case PresetFiles::LinkProblem::leadsNowhere:
                    return "The preset file " + shownPath + " is a link to a file that does not exist. Nothing was changed.";

                case PresetFiles::LinkProblem::unreachable:
                    return "The preset file " + shownPath + " is a link to a file that cannot be reached (no permission). Nothing was changed.";

                case PresetFiles::LinkProblem::loops:
                    return "The preset file " + shownPath + " is a link that leads round in a loop. Nothing was changed.";

                case PresetFiles::LinkProblem::notAFile:
                    return "The preset file " + shownPath + " is a link to something that is not a file. Nothing was changed.";

                case PresetFiles::LinkProblem::none:
                    break;
            }

            return "The preset could not be written (is the disk full, or the folder or the preset file read-only?). "
                   "Nothing was changed.";
        }

        browser.refresh();
        updateHeartButton();
        return {};
    }

    //==============================================================================
    void PresetBarActions::deleteCurrent()
    {
        if (dialog != nullptr)
            return;

        // The file is fixed now, and the dialog names it: what is confirmed
        // is exactly what is deleted. A preset file that stores no name is
        // still the current one once loaded.
        const auto name = currentName();
        const auto file = CurrentPresetFile::resolve (browser);

        if (! file.existsAsFile())
        {
            if (name.isNotEmpty())
                show (PresetDialog::notice ("Delete Preset", "There is no preset file named \"" + name + "\".", dialogStyle));

            return;
        }

        const auto shownName = name.isNotEmpty() ? name : file.getFileNameWithoutExtension();

        show (PresetDialog::confirmDelete (shownName, file.getRelativePathFrom (manager.presetRoot), dialogStyle,
                                           [this, name, file] (const PresetDialog&) { return deleteConfirmed (name, file); }));
    }

    juce::String PresetBarActions::deleteConfirmed (const juce::String& name, const juce::File& file)
    {
        // The browser, the host or another window may have changed things
        // while the dialog was open; two presets may carry one name, or none.
        if (currentName() != name)
            return "The current preset changed while this dialog was open. Nothing was deleted.";

        if (! file.existsAsFile())
            return "The preset file no longer exists. Nothing was deleted.";

        if (CurrentPresetFile::resolve (browser) != file)
            return "The current preset changed while this dialog was open. Nothing was deleted.";

        // Only a preset that the preset list shows is deleted: one in a
        // linked folder the list reads, never a file that it does not.
        if (! PresetFiles::FolderTree::read (manager.presetRoot, manager.presetExtension).listsPreset (file))
            return "The preset file is not in the preset folder's list. Nothing was deleted.";

        if (! file.deleteFile())
            return "The preset file could not be deleted. Nothing was changed.";

        // Under the state's lock, as a save renames: a host may be copying
        // the state for its project on another thread.
        manager.processor.setCurrentPresetName ({});

        // A file that stored no name leaves the same empty name behind; a
        // new file at its path is not the current preset.
        manager.forgetRememberedFile();

        browser.refresh();
        updateHeartButton();
        return {};
    }

    //==============================================================================
    void PresetBarActions::show (std::unique_ptr<PresetDialog> newDialog)
    {
        dialog = std::move (newDialog);

        // The result arrives later, from the message loop: by then the window
        // (and these actions, which it owns) may be gone, or the dialog with it.
        juce::Component::SafePointer<juce::Component> owner (&window);
        juce::Component::SafePointer<PresetDialog> shown (dialog.get());

        dialog->enterModalState (true, juce::ModalCallbackFunction::create ([this, owner, shown] (int)
                                                                            {
                                                                                if (owner != nullptr && shown != nullptr && shown == dialog.get())
                                                                                    closeDialog();
                                                                            }),
                                 false);
    }

    void PresetBarActions::closeDialog()
    {
        if (dialog == nullptr)
            return;

        dialog->exitModalState (0);
        dialog.reset();
    }
} // namespace palvane::license
