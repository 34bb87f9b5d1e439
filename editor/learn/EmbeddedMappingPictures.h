#pragma once

#include <cstddef>

/** The bytes of the PNG files in pictures/ (made by tools/mapping_pictures), generated at
    configure time. Read-only; any thread. */
namespace EmbeddedMappingPictures
{
extern const unsigned char remove[];
extern const std::size_t removeSize;
extern const unsigned char swap[];
extern const std::size_t swapSize;
extern const unsigned char grip[];
extern const std::size_t gripSize;
} // namespace EmbeddedMappingPictures
