#include "ui_kit/widgets/KQComboBox.h"

KQComboBox::KQComboBox (const juce::String& name) : juce::ComboBox (name)
{
    setLookAndFeel (&lookAndFeel);
}

KQComboBox::~KQComboBox()
{
    // Before the member goes: the base class still paints and asks for fonts until it is gone.
    setLookAndFeel (nullptr);
}
