// Writes the program's pictures into a resources folder:
//   quorlin_resource_generator DEST_DIR [--preview PANEL.png]
// DEST_DIR receives "Images/..." exactly as the program reads it. With --preview it also
// composes the whole synth panel from the written pictures, to look at. Needs no display.
#include "tools/resource_generator/PanelPreview.h"
#include "tools/resource_generator/ResourceGenerator.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    const auto wantsPreview = argc == 4 && juce::String (argv[2]) == "--preview";
    if (argc != 2 && !wantsPreview)
    {
        std::cerr << "usage: quorlin_resource_generator DEST_DIR [--preview PANEL.png]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto destination = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));

    ResourceGenerator generator (destination);
    const auto ok = generator.generateAll();

    std::cout << generator.getNumWritten() << " pictures written to " << destination.getFullPathName()
              << "\n";
    if (wantsPreview)
    {
        GuiXmlParser description;
        description.parse();
        const auto preview = PanelPreview::compose (destination, description, "Osc2");
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[3]));
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        const auto isEncoded =
            preview.isValid() && stream.openedOk() && png.writeImageToStream (preview, stream);
        stream.flush(); // the PNG writer ignores failed writes: the stream's status tells
        if (!isEncoded || !stream.getStatus().wasOk())
        {
            std::cerr << "could not write the preview\n";
            return 1;
        }
    }

    if (!ok)
        std::cerr << "some pictures could not be written\n";
    return ok ? 0 : 1;
}
