#include "plugin_core/presets/FileLinks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

juce::File fileOf (const std::string& path)
{
    return juce::File (juce::String (juce::CharPointer_UTF8 (path.c_str())));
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

/** Where link `link`'s text leads, read from the folder the link lies in. */
std::string followed (const std::string& link, const std::string& text)
{
    return text.front() == '/' ? text : folderPart (link) + "/" + text;
}

/** A link that cannot be followed: it leads to nothing or round in a circle. */
bool isBrokenLink (const std::string& path)
{
    struct stat status
    {
    };
    return ::lstat (path.c_str(), &status) == 0 && S_ISLNK (status.st_mode) &&
           ::stat (path.c_str(), &status) != 0;
}

/** The deepest folder on `path`'s way (not `path` itself) that is a link which cannot be
    followed: a linked bank folder whose disk is not there. Empty when there is none. */
std::string deepestBrokenLinkedFolder (const std::string& path)
{
    for (auto end = path.find_last_of ('/'); end != std::string::npos && end > 0;
         end = path.find_last_of ('/', end - 1))
        if (const auto prefix = path.substr (0, end); isBrokenLink (prefix))
            return prefix;
    return {};
}

/** A problem found at `path` (whose folder could not be resolved with `error`), named at the
    link that leads there: `lastLink` when the chain went through links, else a folder on the
    way that is a link. */
Resolved problemAt (const std::string& path, const std::string& lastLink, int error)
{
    if (error == ENOTDIR)
    {
        // The first thing on the way that is there but no folder.
        Resolved result;
        result.problem = Resolved::Problem::notAFolder;
        for (auto end = path.find ('/', 1); end != std::string::npos; end = path.find ('/', end + 1))
        {
            struct stat status
            {
            };
            if (const auto prefix = path.substr (0, end);
                ::stat (prefix.c_str(), &status) == 0 && !S_ISDIR (status.st_mode))
            {
                result.where = fileOf (prefix);
                return result;
            }
        }
        result.where = fileOf (folderPart (path));
        return result;
    }

    Resolved result;
    result.problem = error == ELOOP    ? Resolved::Problem::loop
                     : error == ENOENT ? Resolved::Problem::missingFolder
                                       : Resolved::Problem::other;
    result.reason = std::strerror (error);

    const auto linkedFolder = deepestBrokenLinkedFolder (path);
    const auto link = !linkedFolder.empty() ? linkedFolder : lastLink;
    result.isLink = !link.empty();
    result.where = fileOf (result.isLink ? link : folderPart (path));

    if (result.problem == Resolved::Problem::missingFolder)
    {
        // The folder as the link names it; through a linked folder, what that link names.
        const auto text = linkedFolder.empty() ? std::optional<std::string>() : readLink (linkedFolder);
        result.missingFolder = fileOf (text.has_value() ? followed (linkedFolder, *text) : folderPart (path));
    }
    return result;
}
} // namespace

Resolved resolveForWriting (const juce::File& file)
{
    // The path is put together as text and handed to the system at every step, never tidied as
    // text: ".." after a linked folder means that folder's parent on disk, which only the system
    // knows.
    const auto original = file.getFullPathName().toStdString();
    auto path = original;
    std::string lastLink;

    for (int links = 0;; ++links)
    {
        struct stat status
        {
        };
        if (::lstat (path.c_str(), &status) != 0)
        {
            if (errno == ENOENT)
                break; // nothing there yet: the write creates it (its folder is checked below)
            return problemAt (path, lastLink, errno);
        }

        if (!S_ISLNK (status.st_mode))
            break;

        if (links == kMaxLinks)
            return problemAt (path, original, ELOOP);

        const auto text = readLink (path);
        if (!text.has_value() || text->back() == '/')
        {
            Resolved result;
            result.problem = Resolved::Problem::other;
            result.where = fileOf (path);
            result.isLink = true;
            result.reason = text.has_value() ? "it names a folder" : "it cannot be read";
            return result;
        }

        lastLink = path;
        path = followed (path, *text);
    }

    // The folder by its real path: the temporary file goes beside the file itself, on its disk.
    char* realFolder = ::realpath (folderPart (path).c_str(), nullptr);
    if (realFolder == nullptr)
        return problemAt (path, lastLink, errno);

    Resolved result;
    result.target = fileOf (realFolder).getChildFile (juce::CharPointer_UTF8 (namePart (path).c_str()));
    std::free (realFolder);
    return result;
}

std::optional<juce::File> targetForWriting (const juce::File& file)
{
    return resolveForWriting (file).target;
}
} // namespace FileLinks
