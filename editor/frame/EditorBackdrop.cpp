#include "editor/frame/EditorBackdrop.h"

#include "ui_kit/controls/MappedPictures.h"

#include <cstddef>

namespace EmbeddedEditorBackdrop
{
extern const unsigned char backdrop[];
extern const std::size_t backdropSize;
} // namespace EmbeddedEditorBackdrop

namespace EditorBackdrop
{
juce::Image get()
{
    // Into memory of its own, given back as soon as the editor's copy of its size is made.
    return MappedPictures::readPng (EmbeddedEditorBackdrop::backdrop, EmbeddedEditorBackdrop::backdropSize);
}
} // namespace EditorBackdrop
