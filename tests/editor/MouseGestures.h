#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** A user's mouse on a window shown on the desktop: every event goes through
    the window's peer, so JUCE's own hit-testing decides which component
    gets it. Positions are in window pixels. */
namespace MouseGestures
{
    /** Event times of their own, so separate gestures never merge into a
        double click and the two clicks of one always do. */
    inline juce::int64 nextEventTime (int afterMilliseconds)
    {
        static auto time = juce::Time::currentTimeMillis();
        time += afterMilliseconds;
        return time;
    }

    /** The middle of a child as drawn in the window, through its scale. */
    inline juce::Point<float> centreOf (juce::Component& window, juce::Component& c)
    {
        return window.getLocalArea (&c, c.getLocalBounds().toFloat()).getCentre();
    }

    inline void send (juce::Component& window, juce::Point<float> position, juce::ModifierKeys buttons, juce::int64 time)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    /** The mouse moves there with no button held. The screen's own pointer
        stays where it is: tests run side by side on one display. */
    inline void moveTo (juce::Component& window, juce::Point<float> position)
    {
        send (window, position, {}, nextEventTime (20));
    }

    /** A left-button press and release, with keys held. JUCE takes the keys
        from its record of the keyboard, not from the mouse event. */
    inline void click (juce::Component& window, juce::Point<float> position, juce::ModifierKeys keys = {},
                       int afterMilliseconds = 1000)
    {
        const auto keyboard = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = keys;
        send (window, position, juce::ModifierKeys::leftButtonModifier, nextEventTime (afterMilliseconds));
        send (window, position, {}, nextEventTime (20));
        juce::ModifierKeys::currentModifiers = keyboard;
    }

    inline void doubleClick (juce::Component& window, juce::Point<float> position)
    {
        click (window, position);
        click (window, position, {}, 60);
    }

    /** A press, one move to another point and the release there. */
    inline void drag (juce::Component& window, juce::Point<float> from, juce::Point<float> to)
    {
        send (window, from, juce::ModifierKeys::leftButtonModifier, nextEventTime (1000));
        send (window, to, juce::ModifierKeys::leftButtonModifier, nextEventTime (20));
        send (window, to, {}, nextEventTime (20));
    }

    /** A drag straight up by the given pixels (down when negative). */
    inline void dragUp (juce::Component& window, juce::Point<float> from, float pixels)
    {
        drag (window, from, from.translated (0.0f, -pixels));
    }

    /** One notch of a mouse wheel, away from the user when up. */
    inline void wheel (juce::Component& window, juce::Point<float> position, bool up)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);

        juce::MouseWheelDetails details {};
        details.deltaY = up ? 0.25f : -0.25f;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, nextEventTime (100), details);
    }
} // namespace MouseGestures
