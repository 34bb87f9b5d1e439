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
    return juce::ImageCache::getFromMemory (EmbeddedEditorBackdrop::backdrop,
                                            (int)EmbeddedEditorBackdrop::backdropSize);
}
} // namespace EditorBackdrop
