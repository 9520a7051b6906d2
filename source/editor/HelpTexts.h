/*
 * Fixed help strings, one per control, for the help line to show while the mouse is over that
 * control. Each is an inline constexpr pointer to a string literal, so the header can be included
 * in several source files without clashing definitions. The text is shown exactly as written, with
 * the control's label in capitals before the colon.
 */
#pragma once

/** What the help line says while the mouse is over a control. */
namespace palvane::license::HelpTexts
{
    inline constexpr const char* mix = "MIX: Wet/dry blend";
    inline constexpr const char* input = "INPUT: Input gain trim";
    inline constexpr const char* threshold = "THRESHOLD: Compression threshold";
    inline constexpr const char* ratio = "RATIO: Compression ratio";
    inline constexpr const char* attack = "ATTACK: Attack time";
    inline constexpr const char* release = "RELEASE: Release time";
    inline constexpr const char* makeup = "MAKEUP: Output gain";
    inline constexpr const char* sideChainFilter = "SC HPF: Sidechain highpass filter";
    inline constexpr const char* lift = "LIFT: Low-end EQ boost";
    inline constexpr const char* autoGain = "AUTO GAIN: Automatic gain compensation";
    inline constexpr const char* sideChain = "SIDECHAIN: Sidechain HPF routing";
    inline constexpr const char* transX = "TRANS X: Transient saturation";
    inline constexpr const char* bypass = "BYPASS: Toggle plugin bypass on/off";
    inline constexpr const char* oversampling = "OVX: Oversampling multiplier (1x / 2x / 4x / 8x)";
    inline constexpr const char* undo = "UNDO: Revert last parameter change";
    inline constexpr const char* redo = "REDO: Restore last undone change";
    inline constexpr const char* favourite = "FAVORITE: Toggle favorite for current preset";
    inline constexpr const char* previousPreset = "PREV: Load previous preset";
    inline constexpr const char* nextPreset = "NEXT: Load next preset";
    inline constexpr const char* savePreset = "SAVE: Save current settings as preset";
    inline constexpr const char* deletePreset = "DELETE: Delete current preset";
    // The two compare slots share one prefix and differ only in the letter at the end.
    inline constexpr const char* slotA = "A/B COMPARE: Switch to state A";
    inline constexpr const char* slotB = "A/B COMPARE: Switch to state B";
    // The only entry without a label and colon in front.
    inline constexpr const char* logo = "Click for About and Plugin Info";
} // namespace palvane::license::HelpTexts
