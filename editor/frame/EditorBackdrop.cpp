#include "editor/frame/EditorBackdrop.h"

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
    return juce::ImageFileFormat::loadFrom (EmbeddedEditorBackdrop::backdrop, EmbeddedEditorBackdrop::backdropSize);
}
} // namespace EditorBackdrop
