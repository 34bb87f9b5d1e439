// Writes the factory bank:
//   quorlin_preset_maker DEST_DIR
// One "<name>.Quorlin" file per factory preset, in the program's preset file format.
#include "tools/preset_maker/FactoryBank.h"
#include "tools/preset_maker/PresetFileWriter.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quorlin_preset_maker DEST_DIR\n";
        return 2;
    }

    const auto destination = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));
    int failures = 0;
    int written = 0;

    for (const auto& preset : FactoryBank::create())
    {
        const auto problem = PresetFileWriter::write (preset, destination);
        if (problem.isNotEmpty())
        {
            std::cerr << problem << "\n";
            ++failures;
        }
        else
            ++written;
    }

    std::cout << written << " presets written to " << destination.getFullPathName() << "\n";
    return failures == 0 ? 0 : 1;
}
