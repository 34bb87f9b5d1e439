#pragma once

#include <cstddef>

/** The bytes of the embedded font files, generated at configure time from the .ttf files beside this header.
    Read-only; any thread. */
namespace EmbeddedFontData
{
extern const unsigned char myriadRegular[];
extern const std::size_t myriadRegularSize;
extern const unsigned char myriadBold[];
extern const std::size_t myriadBoldSize;
extern const unsigned char freePixel[];
extern const std::size_t freePixelSize;
} // namespace EmbeddedFontData
