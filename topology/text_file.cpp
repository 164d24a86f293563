#include "topology/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "topology/located_error.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The most read from a pipe or a device, whose size is not known ahead: a
// power of two, reached by doubling from the first block.
constexpr std::size_t streamedLimit = std::size_t(256) << 20;

std::string reason(int error, int otherwise) { return std::strerror(error != 0 ? error : otherwise); }

}  // namespace

SourceText readSourceText(const std::string& fileName)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(fileName, ignored))
        throwAt(fileName, 0, 0, "cannot be opened for reading: it is a directory");

    errno = 0;
    FileHandle file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        throwAt(fileName, 0, 0, "cannot be opened for reading: " + reason(errno, ENOENT));

    // A regular file is read in place: the size as the file system gives
    // it, then more should the file have grown meanwhile. Anything else (a
    // pipe, a device) is read in blocks, up to a limit.
    SourceText text;
    const bool regular = std::filesystem::is_regular_file(fileName, ignored);
    const auto size = regular ? std::filesystem::file_size(fileName, ignored) : 0;
    constexpr std::size_t block = std::size_t(1) << 16;
    std::size_t filled = 0;
    text.bytes.resize(regular && !ignored ? static_cast<std::size_t>(size) + 1 : block);
    for (std::size_t got; (got = std::fread(text.bytes.data() + filled, 1, text.bytes.size() - filled, file.get())) > 0;) {
        filled += got;
        if (filled < text.bytes.size())
            continue;
        if (!regular && filled >= streamedLimit) {
            char more = 0;
            if (std::fread(&more, 1, 1, file.get()) == 1)
                throwAt(fileName, 0, 0,
                        "cannot be read: not a regular file, and longer than " + std::to_string(streamedLimit >> 20) +
                            " MiB, the most read from a pipe or device");
            break;
        }
        text.bytes.resize(2 * filled);
    }
    text.bytes.resize(filled);
    if (std::ferror(file.get()))
        throwAt(fileName, 0, 0, "cannot be read: " + reason(errno, EIO));

    if (text.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.bytes.erase(0, 3);
        text.bomSkipped = true;
    }
    return text;
}
