/*
 * Finds where a path's own name and its extension begin; the lower-case extension is cut out at
 * the position that extensionStart gives.
 */
#include "topology/file_name_parts.h"

#include <algorithm>
#include <cctype>

std::size_t fileNameStart(const std::string& fileName)
{
#ifdef _WIN32
    const std::size_t slash = fileName.find_last_of("/\\");
#else
    const std::size_t slash = fileName.rfind('/');
#endif
    return slash == std::string::npos ? 0 : slash + 1;
}

std::size_t extensionStart(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    // One comparison drops both a dot in a folder name ("a.b/net": 1 <= 4) and a dot that begins
    // the name ("sub/.gml": 4 <= 4).
    if (dot == std::string::npos || dot <= fileNameStart(fileName))
        return std::string::npos;
    return dot;
}

std::string lowerCaseExtension(const std::string& fileName)
{
    const std::size_t dot = extensionStart(fileName);
    if (dot == std::string::npos)
        return {};
    std::string extension = fileName.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}
