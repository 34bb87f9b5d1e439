#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The three typefaces compiled into the program.

    "Myriad" is the sans-serif family of almost every widget (styles "Regular" and "Bold");
    "FreePixel" is the pixel family of the display pages. Each accessor makes its typeface from
    the embedded bytes on the first call, keeps a font on it in a function-local static and
    returns a copy: copies share the typeface, and setting the height of a copy leaves the
    static (and every other copy) at the default height 14.

    The regular typeface reports the style "Regular" and the bold one "Bold", so setting the
    style a font already has, or adding bold to a bold font, keeps the embedded typeface instead
    of looking the family up among the installed fonts (where it does not exist).

    The embedded faces hold Latin letters only; every other character (a preset named in
    Japanese, a bank in Cyrillic) is drawn with an installed face that has it, found through
    fontconfig (FallbackTypeface), while Latin text keeps the embedded faces exactly.

    Thread: any (the statics are initialised thread-safely).
*/

/** The design gives text sizes in points; a size in points times this is the framework's font
    height (ascent plus descent). */
constexpr float kDesignPointsToFontHeight = 1.2f;

/** A font (height 14) on the embedded sans-serif regular typeface, family "Myriad". Any thread. */
juce::Font getMyriadRegularTypeface();

/** A font (height 14) on the embedded sans-serif bold typeface, family "Myriad". Any thread. */
juce::Font getMyriadBoldTypeface();

/** A font (height 14) on the embedded pixel typeface, family "FreePixel". Any thread. */
juce::Font getPixelTypeface();
