#pragma once

#include "ui_kit/lookandfeel/KQComboBoxLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A framework combo box in the kit's combo look (its own look-and-feel member). Message thread. */
class KQComboBox : public juce::ComboBox
{
public:
    explicit KQComboBox (const juce::String& name = {});
    ~KQComboBox() override;

private:
    rui_components::KQComboBoxLookAndFeel lookAndFeel;
};
