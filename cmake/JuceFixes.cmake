# Workarounds for defects of the JUCE build that Debian ships.
