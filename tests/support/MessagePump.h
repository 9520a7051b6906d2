#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
    // JUCE's own step of a dispatch loop; the plug-in builds without modal
    // loops, so runDispatchLoopUntil does not exist here.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace MessagePump
{
    /** How long a wait for something that must happen may take before the
        test gives up: long enough for a machine busy with other work or a
        sanitizer, and only ever used up when the test fails, since each wait
        ends as soon as what it waits for has happened. */
    inline constexpr int patientMilliseconds = 30000;

    /** Delivers the messages already waiting, however late this thread gets
        to run (with a cap, in case timers keep adding to them). */
    inline void deliverPendingMessages()
    {
        for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    /** Delivers posted messages, window events and timer callbacks for a
        while; what was posted before the call is delivered in any case. */
    inline void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        deliverPendingMessages();

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    /** Delivers messages until the condition holds, for at most the time
        given; returns the condition. */
    inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = patientMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (! condition() && juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);

        return condition();
    }
} // namespace MessagePump
