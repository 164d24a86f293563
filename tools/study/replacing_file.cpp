/*
 * Decides from the kind of the target whether to write to it directly or to a temporary file in
 * the same folder. The constructor opens the stream, callers write through it, and commit() ends
 * the work. Without a successful commit() the destructor deletes the temporary file.
 */
#include "tools/study/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace {

std::string reason()
{
    // Callers set errno to 0 first, so an older error is not reported as the cause.
    return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

}  // namespace

namespace {

// Only a regular file (or a name not yet taken) is replaced: a symbolic link
// (/dev/stdout), a device or a pipe is written in place, since renaming onto
// it would put a file where the link or device was.
bool writtenInPlace(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(fileName, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

}  // namespace

// Initialisation follows the declaration order in the class: inPlace reads final, and temporary
// reads both. For out.csv in process 4321 the temporary name is out.csv.part4321.
ReplacingFile::ReplacingFile(std::string fileName)
    : final(std::move(fileName)),
      inPlace(writtenInPlace(final)),
      temporary(inPlace ? final : final + ".part" + std::to_string(::getpid()))
{
    errno = 0;
    out.open(temporary, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out)
        throw std::runtime_error(final + ": cannot be written" + reason());
}

ReplacingFile::~ReplacingFile()
{
    if (!committed && !inPlace) {
        out.close();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
}

void ReplacingFile::checkWritable(const std::string& fileName)
{
    if (!writtenInPlace(fileName)) {
        // The probe uses the same temporary name as a real ReplacingFile in this process, so it
        // must not run while one for this name is open.
        ReplacingFile(fileName).stream().close();
        return;
    }
    errno = 0;
    std::ofstream out(fileName, std::ios::out | std::ios::app | std::ios::binary);
    if (!out)
        throw std::runtime_error(fileName + ": cannot be written" + reason());
}

void ReplacingFile::commit()
{
    errno = 0;
    // A writer that opened temporaryName() itself has closed this stream, which leaves only the
    // rename to do.
    if (out.is_open()) {
        out.flush();
        const bool written = static_cast<bool>(out);
        out.close();
        if (!written || !out)
            throw std::runtime_error(final + ": cannot be written" + reason());
    }
    if (inPlace) {
        committed = true;
        return;
    }
    std::error_code error;
    std::filesystem::rename(temporary, final, error);
    if (error)
        throw std::runtime_error(final + ": cannot be written: " + error.message());
    committed = true;
}
