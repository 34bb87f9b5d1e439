#include "tests/editor/header/PanelTestSupport.h"

#include "ui_kit/lookandfeel/Palette.h"

using namespace quorlin::test;

// Pictures of the header bar, the open macro panel and the status bar, kept in the build folder
// for a look; the pixel probes make sure they show what a musician expects.
TEST_F (PanelTest, HeaderMacroPanelAndStatusBarPictures)
{
    macros().assignParameter ("Filter1 Frequency", {true, false, false, false});
    macros().assignParameter ("Osc1 Level", {false, false, true, false});
    TestEditor editor (processor);
    DesktopWindow window (editor, editor.getWidth(), editor.getHeight());
    editor.synthPanel.statusBar.setVersionText ("1.0.1+128");
    editor.synthPanel.statusBar.setHelperText ("Cut-off frequency of filter 1.");
    editor.header.getMacroPanelButton().setToggleState (true, juce::sendNotification);
    auto& macroPanel = editor.macroPanel();
    macroPanel.getMasterButton().setToggleState (true, juce::sendNotification);
    macroPanel.getDial (0).setValue (40.0, juce::sendNotificationSync);
    macroPanel.getDial (2).setValue (12.0, juce::sendNotificationSync);
    editor.deliverMessages();
    editor.synthPanel.mappingHeader.refresh();
    editor.header.timerCallback(); // the read-out as its timer shows it
    EXPECT_EQ (editor.header.getCpuValueLabel().getText(), "0 %") << "nothing played yet";

    const auto whole = editor.createComponentSnapshot (editor.getLocalBounds());
    writeArtefact (whole, "header-macro-panel-status-bar");
    const auto header = editor.header.createComponentSnapshot (editor.header.getLocalBounds());
    writeArtefact (header, "header-bar");
    const auto panel = macroPanel.createComponentSnapshot (macroPanel.getLocalBounds());
    writeArtefact (panel, "macro-panel");

    // The macro panel's own background, the list area beside it, the header's bottom line and
    // the status bar.
    EXPECT_EQ (panel.getPixelAt (2, 2).getARGB(), Palette::macroDialsBackground);
    const auto inner = editor.synthPanel.mappingHeader.getInnerListArea();
    EXPECT_EQ (whole.getPixelAt ((int)inner.getCentreX(), 40 + (int)inner.getY() + 2).getARGB(),
               Palette::mappingListBackground);
    EXPECT_EQ (header.getPixelAt (header.getWidth() / 4, 39).getARGB(), Palette::headerBottomLine);
    EXPECT_EQ (whole.getPixelAt (editor.getWidth() - 5, editor.getHeight() - 5).getARGB(),
               Palette::statusBarBackground);
}
