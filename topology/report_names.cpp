#include "topology/report_names.h"

#include <filesystem>

namespace {

// Where the file's own name begins: after the last folder separator of this
// system ('/', and '\\' on Windows).
std::size_t fileNameStart(const std::string& fileName)
{
#ifdef _WIN32
    const std::size_t slash = fileName.find_last_of("/\\");
#else
    const std::size_t slash = fileName.rfind('/');
#endif
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string reportBaseOf(const std::string& fileName)
{
    const std::size_t start = fileNameStart(fileName);
    const std::size_t dot = fileName.rfind('.');
    // A dot that begins the file's name (".hidden") starts no extension.
    if (dot == std::string::npos || dot <= start)
        return fileName;
    return fileName.substr(0, dot);
}

std::string reportBaseIn(const std::string& base, const std::string& folder)
{
    if (folder.empty())
        return base;
    return (std::filesystem::path(folder) / base.substr(fileNameStart(base))).string();
}
