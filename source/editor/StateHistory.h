#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class OrvidAudioProcessor;

namespace palvane::license
{
    //==============================================================================
    /** The window's two kinds of whole-state history, both made of copies of
        the processor's state blob, each with the preset file that was
        current with it: undo and redo, and the A/B compare slots.
        It lives as long as the window; nothing of it is saved anywhere.

        The history keeps a settled copy of the state as it was before the
        current edit, and an undo point is that copy: each UNDO goes back
        exactly one edit, whether the caller records the point before its
        change (a knob's drag start, a preset step) or just after it (a
        switch, the oversampling box). An edit that changes nothing leaves
        no point behind.
    */
    class StateHistory
    {
    public:
        /** Takes the opening state as slot A and as the settled state. */
        explicit StateHistory (OrvidAudioProcessor&);
        ~StateHistory();

        /** Records an undo point for the edit under way; a new point empties
            the redo stack. Ignored while a whole state is being restored. */
        void saveUndoState();

        /** Marks the end of an edit (a knob let go): its undo point is
            recorded now if the edit changed anything, and the state it left
            becomes the settled one. */
        void settle();

        /** Goes back one edit; the state left goes onto the redo stack. */
        void undo();

        /** Goes forward one undone edit. */
        void redo();

        /** Shows slot A, keeping the current state as slot B. */
        void switchToA();

        /** Shows slot B, keeping the current state as slot A; with slot B
            still empty the current state stays and becomes its start. */
        void switchToB();

        bool canUndo() const noexcept { return ! undoStack.empty(); }
        bool canRedo() const noexcept { return ! redoStack.empty(); }

        /** Held while the whole state changes at once (an undo, a slot, a
            preset load, the window's own opening): the controls that follow
            the parameters record no undo point meanwhile, and the state
            afterwards is the settled one. A preset step or a preset chosen
            in the menu calls saveUndoState just before, and its load then
            counts as one edit. */
        class ScopedRestore
        {
        public:
            explicit ScopedRestore (StateHistory&);
            ~ScopedRestore();

        private:
            StateHistory& history;
            JUCE_DECLARE_NON_COPYABLE (ScopedRestore)
        };

        /** Called whenever either stack changes, so the buttons can follow. */
        std::function<void()> onStacksChanged;

        /** Called after an undo, a redo or a slot has put a whole state back:
            its preset may be another file under the same name, which a
            watch on the name alone does not notice. */
        std::function<void()> onRestored;

        static constexpr size_t maximumUndoSteps = 15;

        /** A whole state, and the preset file that was current with it: its
            name alone may stand for several files, or for none. Empty when
            only the name told which file it was. */
        struct Snapshot
        {
            juce::MemoryBlock state;
            juce::File presetFile;
        };

        //==============================================================================
        std::vector<Snapshot> undoStack, redoStack; // oldest first
        Snapshot lastState;                         // the settled state

        Snapshot stateA, stateB;
        bool stateAValid = false, stateBValid = false;
        bool showingA = true;

    private:
        Snapshot snapshot() const;

        /** The one place a whole state is put back. */
        void restore (const Snapshot&);

        void record (const Snapshot& pointToReturnTo);
        void step (std::vector<Snapshot>& from, std::vector<Snapshot>& to);
        void showSlot (bool a);
        void stacksChanged();

        OrvidAudioProcessor& processor;
        int restoreDepth = 0;
        bool editUnderWay = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateHistory)
    };
} // namespace palvane::license
