#include "plugin_core/presets/FileLinks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace FileLinks
{
namespace
{
std::string folderPart (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

std::string namePart (const std::string& path)
{
    return path.substr (path.find_last_of ('/') + 1);
}

std::optional<std::string> readLink (const std::string& path)
{
    std::string text (PATH_MAX, '\0');
    const auto length = ::readlink (path.c_str(), text.data(), text.size());
    if (length <= 0 || (size_t)length >= text.size())
        return std::nullopt;
    text.resize ((size_t)length);
    return text;
}
} // namespace

std::optional<juce::File> targetForWriting (const juce::File& file)
{
    // The path is put together as text and handed to the system at every step, never tidied as
    // text: ".." after a linked folder means that folder's parent on disk, which only the system
    // knows.
    auto path = file.getFullPathName().toStdString();

    for (int links = 0;; ++links)
    {
        struct stat status
        {
        };
        if (::lstat (path.c_str(), &status) != 0)
        {
            if (errno == ENOENT)
                break; // nothing there yet: the write creates it
            return std::nullopt;
        }

        if (!S_ISLNK (status.st_mode))
            break;

        const auto text = readLink (path);
        if (!text.has_value() || links == kMaxLinks || text->back() == '/')
            return std::nullopt;

        path = text->front() == '/' ? *text : folderPart (path) + "/" + *text;
    }

    // The folder by its real path: the temporary file goes beside the file itself, on its disk.
    char* realFolder = ::realpath (folderPart (path).c_str(), nullptr);
    if (realFolder == nullptr)
        return std::nullopt;

    const auto folder = juce::File (juce::String (juce::CharPointer_UTF8 (realFolder)));
    std::free (realFolder);
    return folder.getChildFile (juce::CharPointer_UTF8 (namePart (path).c_str()));
}
} // namespace FileLinks
