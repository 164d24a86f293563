/*
 * Derives the common prefix of report names by cutting off a file's extension, and can move that
 * prefix into another folder.
 */
#include "topology/report_names.h"

#include <filesystem>

#include "topology/file_name_parts.h"

std::string reportBaseOf(const std::string& fileName)
{
    const std::size_t dot = extensionStart(fileName);
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string reportBaseIn(const std::string& base, const std::string& folder)
{
    if (folder.empty())
        return base;
    return (std::filesystem::path(folder) / base.substr(fileNameStart(base))).string();
}
