#include "StateHistory.h"

#include "PluginProcessor.h"
#include "PresetBox.h"
#include "StateBlob.h"

namespace palvane::license
{
    StateHistory::StateHistory (OrvidAudioProcessor& p)
        : processor (p)
    {
        stateA = snapshot();
        stateAValid = true;
        lastState = stateA;
    }

    StateHistory::~StateHistory() = default;

    StateHistory::Snapshot StateHistory::snapshot() const
    {
        // The processor writes the parameters' current values into its tree
        // first, so a snapshot holds a change made in the same call.
        Snapshot taken;
        processor.getStateInformation (taken.state);

        if (processor.presetManager != nullptr)
            taken.presetFile = processor.presetManager->rememberedFile();

        return taken;
    }

    void StateHistory::restore (const Snapshot& snapshotToRestore)
    {
        {
            ScopedRestore restoring (*this);
            const auto& state = snapshotToRestore.state;

            // Not through setStateInformation: that is the host's restore,
            // which makes the preset manager forget the file last loaded. The
            // preset manager takes the state back with the file it belonged to.
            if (const auto tree = StateBlob::read (state.getData(), state.getSize()); tree.isValid())
            {
                if (processor.presetManager != nullptr)
                    processor.presetManager->restoreState (tree, snapshotToRestore.presetFile);
                else
                    processor.replaceWholeState (tree);
            }
        }

        if (onRestored != nullptr)
            onRestored();
    }

    //==============================================================================
    void StateHistory::saveUndoState()
    {
        // A restore moves the switches and the box, whose callbacks land here.
        if (restoreDepth > 0)
            return;

        auto now = snapshot();

        if (now.state == lastState.state)
        {
            // Called before the change: the point is recorded once the edit
            // has changed something (settle). A save of the same state may
            // have made another file the current one since.
            lastState = std::move (now);
            editUnderWay = true;
            return;
        }

        // Called after the change: the settled state is the one before it.
        record (lastState);
        lastState = std::move (now);
        editUnderWay = false;
    }

    void StateHistory::settle()
    {
        auto now = snapshot();

        if (editUnderWay && now.state != lastState.state)
            record (lastState);

        lastState = std::move (now);
        editUnderWay = false;
    }

    void StateHistory::record (const Snapshot& pointToReturnTo)
    {
        undoStack.push_back (pointToReturnTo);

        while (undoStack.size() > maximumUndoSteps)
            undoStack.erase (undoStack.begin());

        redoStack.clear();
        stacksChanged();
    }

    void StateHistory::undo() { step (undoStack, redoStack); }
    void StateHistory::redo() { step (redoStack, undoStack); }

    void StateHistory::step (std::vector<Snapshot>& from, std::vector<Snapshot>& to)
    {
        if (from.empty())
            return;

        // Only moves between the stacks, so together they never pass the limit.
        to.push_back (snapshot());
        const auto target = from.back();
        from.pop_back();
        restore (target);
        stacksChanged();
    }

    void StateHistory::stacksChanged()
    {
        if (onStacksChanged != nullptr)
            onStacksChanged();
    }

    //==============================================================================
    void StateHistory::switchToA() { showSlot (true); }
    void StateHistory::switchToB() { showSlot (false); }

    void StateHistory::showSlot (bool a)
    {
        if (showingA == a)
            return;

        // The slot being left keeps the current state, edits and all; an
        // empty slot being shown starts from it.
        (a ? stateB : stateA) = snapshot();
        (a ? stateBValid : stateAValid) = true;

        if (a ? stateAValid : stateBValid)
            restore (a ? stateA : stateB);

        showingA = a;
    }

    //==============================================================================
    StateHistory::ScopedRestore::ScopedRestore (StateHistory& h)
        : history (h)
    {
        ++history.restoreDepth;
    }

    StateHistory::ScopedRestore::~ScopedRestore()
    {
        // Whatever the restore brought is where the next edit starts from. A
        // preset step records its point just before its load, and the load
        // is its change.
        if (--history.restoreDepth == 0)
            history.settle();
    }
} // namespace palvane::license
