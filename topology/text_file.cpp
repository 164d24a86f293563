#include "topology/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::string reason(int error, int otherwise) { return std::strerror(error != 0 ? error : otherwise); }

}  // namespace

SourceText readSourceText(const std::string& fileName)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(fileName, ignored))
        throw std::runtime_error(fileName + ": cannot be opened for reading: it is a directory");

    errno = 0;
    FileHandle file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        throw std::runtime_error(fileName + ": cannot be opened for reading: " + reason(errno, ENOENT));

    // Read in place: the size as the file system gives it, then more
    // should the file have grown meanwhile.
    SourceText text;
    const auto size = std::filesystem::file_size(fileName, ignored);
    std::size_t filled = 0;
    text.bytes.resize(ignored ? std::size_t(1) << 16 : static_cast<std::size_t>(size) + 1);
    for (std::size_t got; (got = std::fread(text.bytes.data() + filled, 1, text.bytes.size() - filled, file.get())) > 0;) {
        filled += got;
        if (filled == text.bytes.size())
            text.bytes.resize(2 * filled);
    }
    text.bytes.resize(filled);
    if (std::ferror(file.get()))
        throw std::runtime_error(fileName + ": cannot be read: " + reason(errno, EIO));

    if (text.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.bytes.erase(0, 3);
        text.bomSkipped = true;
    }
    return text;
}
