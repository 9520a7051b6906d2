#include "StateHistory.h"

#include "PluginProcessor.h"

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

    juce::MemoryBlock StateHistory::snapshot() const
    {
        // The processor writes the parameters' current values into its tree
        // first, so a snapshot holds a change made in the same call.
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void StateHistory::restore (const juce::MemoryBlock& state)
    {
        ScopedRestore restoring (*this);
        processor.setStateInformation (state.getData(), (int) state.getSize());
    }

    //==============================================================================
    void StateHistory::saveUndoState()
    {
        // A restore moves the switches and the box, whose callbacks land here.
        if (restoreDepth > 0)
            return;

        auto now = snapshot();

        if (now == lastState)
        {
            // Called before the change: the point is recorded once the edit
            // has changed something (settle).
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

        if (editUnderWay && now != lastState)
            record (lastState);

        lastState = std::move (now);
        editUnderWay = false;
    }

    void StateHistory::record (const juce::MemoryBlock& pointToReturnTo)
    {
        undoStack.push_back (pointToReturnTo);

        while (undoStack.size() > maximumUndoSteps)
            undoStack.erase (undoStack.begin());

        redoStack.clear();
        stacksChanged();
    }

    void StateHistory::undo()
    {
        if (undoStack.empty())
            return;

        redoStack.push_back (snapshot());
        const auto previous = undoStack.back();
        undoStack.pop_back();
        restore (previous);
        stacksChanged();
    }

    void StateHistory::redo()
    {
        if (redoStack.empty())
            return;

        undoStack.push_back (snapshot());
        const auto next = redoStack.back();
        redoStack.pop_back();
        restore (next);
        stacksChanged();
    }

    void StateHistory::stacksChanged()
    {
        if (onStacksChanged != nullptr)
            onStacksChanged();
    }

    //==============================================================================
    void StateHistory::switchToA()
    {
        if (showingA)
            return;

        stateB = snapshot();
        stateBValid = true;

        if (stateAValid)
            restore (stateA);

        showingA = true;
    }

    void StateHistory::switchToB()
    {
        if (! showingA)
            return;

        stateA = snapshot();
        stateAValid = true;

        if (stateBValid)
            restore (stateB);

        showingA = false;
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
