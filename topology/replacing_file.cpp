/*
 * Writes a file by filling a temporary one beside it and renaming that over the target.
 * ReplacingFile runs the sequence: its constructor clears leftovers, registers a temporary name
 * and opens it; callers write through the stream; commit() closes, checks and renames; the
 * destructor removes whatever was not committed. CheckedFileBuffer sits under the stream and keeps
 * the first error, so failures during writing surface at commit(). The slot table and the saved
 * signal handlers are shared by the whole process: handlers go in with the first registered
 * temporary and come out with the last.
 */
#include "topology/replacing_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string reasonText(int error)
{
    return std::generic_category().message(error != 0 ? error : EIO);
}

long processId()
{
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

// The temporary files of this process, for the handler of SIGINT and
// SIGTERM: the one state of this file that outlives a call, since a signal
// handler can reach nothing else. A slot is free (0), being filled (1) or
// holds a live temporary file's name (2); the handler removes those of the
// last kind with the async-signal-safe unlink.
constexpr std::size_t slotCount = 64;
constexpr std::size_t nameRoom = 4096;
// The handler reads name only when state is 2, so name must be complete before that value is
// stored and must not change while it stands.
struct TemporarySlot {
    std::atomic<int> state{0};
    char name[nameRoom];
};
std::array<TemporarySlot, slotCount> temporaries;

// Guards liveTemporaries and the saved handlers. The signal handler takes no lock and relies on
// the atomic states alone.
std::mutex handlerMutex;
int liveTemporaries = 0;
constexpr std::array<int, 2> cleanedSignals = {SIGINT, SIGTERM};
#ifdef _WIN32
using Handler = void (*)(int);
std::array<Handler, 2> previousHandlers{};
#else
std::array<struct sigaction, 2> previousHandlers{};
// A file-size limit (ulimit -f) raises SIGXFSZ, whose default ends the
// process and leaves the temporary file behind; ignored while temporary
// files live, the write fails with EFBIG instead, and the writer reports it
// and removes its temporary file as for any other failed write.
struct sigaction previousFileSizeAction {};
#endif

// Ends with _Exit because destructors, exit handlers and stream flushing are not safe inside a
// signal handler.
void removeTemporariesAndExit(int signal)
{
    for (TemporarySlot& slot : temporaries) {
        if (slot.state.load() == 2) {
#ifdef _WIN32
            std::remove(slot.name);
#else
            ::unlink(slot.name);
#endif
        }
    }
    std::_Exit(128 + signal);
}

// Runs only when the count of live temporaries leaves zero. A second run without a restore between
// would save our own handler as the previous one and lose the caller's.
void installHandlers()
{
    for (std::size_t i = 0; i < cleanedSignals.size(); ++i) {
#ifdef _WIN32
        previousHandlers[i] = std::signal(cleanedSignals[i], removeTemporariesAndExit);
        if (previousHandlers[i] == SIG_IGN)
            std::signal(cleanedSignals[i], SIG_IGN);
#else
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndExit;
        sigemptyset(&action.sa_mask);
        // Both signals are blocked while the handler runs, so a SIGTERM cannot interrupt the
        // cleanup begun by a SIGINT.
        for (int s : cleanedSignals)
            sigaddset(&action.sa_mask, s);
        ::sigaction(cleanedSignals[i], &action, &previousHandlers[i]);
        // A process started to ignore the signal goes on ignoring it.
        if (previousHandlers[i].sa_handler == SIG_IGN)
            ::sigaction(cleanedSignals[i], &previousHandlers[i], nullptr);
#endif
    }
#ifndef _WIN32
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previousFileSizeAction);
#endif
}

void restoreHandlers()
{
    for (std::size_t i = 0; i < cleanedSignals.size(); ++i) {
#ifdef _WIN32
        std::signal(cleanedSignals[i], previousHandlers[i] != SIG_ERR ? previousHandlers[i] : SIG_DFL);
#else
        ::sigaction(cleanedSignals[i], &previousHandlers[i], nullptr);
#endif
    }
#ifndef _WIN32
    ::sigaction(SIGXFSZ, &previousFileSizeAction, nullptr);
#endif
}

// Puts name into a free slot; -1 when the list is full or the name too long
// (the file is then removed only by the destructor or the next writer).
int registerTemporary(const std::string& name)
{
    // The longest name accepted is 4095 bytes, which leaves room for the terminating zero.
    if (name.size() >= nameRoom)
        return -1;
    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        int expected = 0;
        // The exchange from 0 to 1 claims the slot atomically, so two threads cannot fill the same
        // one, and the handler passes over it while the name is being copied.
        if (!temporaries[i].state.compare_exchange_strong(expected, 1))
            continue;
        std::memcpy(temporaries[i].name, name.c_str(), name.size() + 1);
        {
            const std::lock_guard<std::mutex> lock(handlerMutex);
            if (liveTemporaries++ == 0)
                installHandlers();
        }
        temporaries[i].state.store(2);
        return static_cast<int>(i);
    }
    return -1;
}

// Frees the slot before the handlers may be restored. A slot of -1 was never counted, so it must
// not lower the count.
void releaseTemporary(int slot)
{
    if (slot < 0)
        return;
    temporaries[static_cast<std::size_t>(slot)].state.store(0);
    const std::lock_guard<std::mutex> lock(handlerMutex);
    if (--liveTemporaries == 0)
        restoreHandlers();
}

// Only a regular file (or a name not yet taken) is replaced.
bool writtenInPlace(const std::string& fileName)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(fileName, error);
    // symlink_status does not follow links, so a link counts as one even when it leads to a
    // regular file. Directories give false here and are refused by the constructor.
    return !error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

std::string temporaryPrefix(const fs::path& final) { return "." + final.filename().string() + "."; }
constexpr std::string_view temporarySuffix = ".partial";

// Removes the temporary files of final that processes no longer running
// left behind (killed with SIGKILL, or by a power cut).
void removeAbandonedTemporaries(const fs::path& final)
{
#ifndef _WIN32
    const std::string prefix = temporaryPrefix(final);
    std::error_code error;
    const fs::path folder = final.has_parent_path() ? final.parent_path() : fs::path(".");
    for (fs::directory_iterator entry(folder, error), last; !error && entry != last; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // The length test comes first: it keeps the suffix position from wrapping below zero and
        // demands something between prefix and suffix. For net.txt, ".net.txt.1234.0.partial"
        // passes and yields owner 1234.
        if (name.size() <= prefix.size() + temporarySuffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - temporarySuffix.size(), temporarySuffix.size(), temporarySuffix) != 0)
            continue;
        char* end = nullptr;
        const long owner = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (end == nullptr || *end != '.' || owner <= 0)
            continue;
        // Signal 0 sends nothing and only tests whether the process exists. Just ESRCH proves it
        // gone; a refusal for lack of permission means it still runs, so its file stays.
        if (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
#else
    (void)final;
#endif
}

std::string newTemporaryName(const std::string& fileName)
{
    // The process id separates processes and the counter separates files within one: "out/net.txt"
    // in process 1234 gives "out/.net.txt.1234.0.partial", then "out/.net.txt.1234.1.partial".
    static std::atomic<unsigned> counter{0};
    const fs::path final(fileName);
    const std::string name =
        temporaryPrefix(final) + std::to_string(processId()) + "." + std::to_string(counter++) + std::string(temporarySuffix);
    return (final.has_parent_path() ? final.parent_path() / name : fs::path(name)).string();
}

}  // namespace

// The base class is initialised first, so the message is built before both strings are moved into
// the members.
WriteFailure::WriteFailure(std::string fileName, std::string reason)
    : std::runtime_error(fileName + ": cannot be written: " + reason), file(std::move(fileName)), why(std::move(reason))
{
}

CheckedFileBuffer::~CheckedFileBuffer() { close(); }

int CheckedFileBuffer::open(const std::string& name, const char* mode)
{
    errno = 0;
    file = std::fopen(name.c_str(), mode);
    if (file == nullptr)
        return errno != 0 ? errno : EACCES;
    firstError = 0;
    return 0;
}

// Later errors are often consequences of the first, so only the first is kept. An error of 0
// becomes EIO, because 0 in firstError means no failure.
void CheckedFileBuffer::note(int error)
{
    if (firstError == 0)
        firstError = error != 0 ? error : EIO;
}

// The buffer sets up no put area, so single characters arrive here and go on to xsputn; std::FILE
// does the actual buffering.
CheckedFileBuffer::int_type CheckedFileBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize CheckedFileBuffer::xsputn(const char* data, std::streamsize count)
{
    // After one failure nothing more is written, so the file cannot continue past a gap.
    if (file == nullptr || firstError != 0)
        return 0;
    errno = 0;
    const std::size_t written = std::fwrite(data, 1, static_cast<std::size_t>(count), file);
    if (written != static_cast<std::size_t>(count))
        note(errno);
    return static_cast<std::streamsize>(written);
}

int CheckedFileBuffer::sync()
{
    if (file == nullptr)
        return 0;
    errno = 0;
    if (std::fflush(file) != 0) {
        note(errno);
        return -1;
    }
    return firstError != 0 ? -1 : 0;
}

int CheckedFileBuffer::close()
{
    // A repeated close returns the same error again, which lets commit() report a failure that
    // temporaryName() met when it closed the file.
    if (file == nullptr)
        return firstError;
    sync();
    errno = 0;
    if (std::fclose(file) != 0)
        note(errno);
    file = nullptr;
    return firstError;
}

ReplacingFile::ReplacingFile(std::string fileName)
    : final(std::move(fileName)), inPlace(writtenInPlace(final)), out(&buffer)
{
    std::error_code error;
    if (fs::is_directory(final, error))
        throw WriteFailure(final, "it is a directory");
    if (!inPlace) {
        removeAbandonedTemporaries(final);
        temporary = newTemporaryName(final);
        slot = registerTemporary(temporary);
    } else {
        temporary = final;
    }
    if (const int failure = buffer.open(temporary, "wb"); failure != 0) {
        // The destructor does not run for a constructor that throws, so the slot is given back
        // here.
        releaseTemporary(slot);
        slot = -1;
        throw WriteFailure(final, reasonText(failure));
    }
}

ReplacingFile::~ReplacingFile()
{
    buffer.close();
    if (!committed && !inPlace) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    releaseTemporary(slot);
}

const std::string& ReplacingFile::temporaryName()
{
    buffer.close();
    return temporary;
}

void ReplacingFile::checkWritable(const std::string& fileName)
{
    if (!writtenInPlace(fileName)) {
        // The probe is never committed, so its destructor removes the temporary file and the
        // target stays untouched.
        ReplacingFile probe(fileName);
        return;
    }
    CheckedFileBuffer probe;
    if (const int failure = probe.open(fileName, "ab"); failure != 0)
        throw WriteFailure(fileName, reasonText(failure));
}

void ReplacingFile::commit()
{
    out.flush();
    // Buffered bytes may fail only at the flush or close, so the rename waits until both have
    // succeeded. If anything throws, committed stays false and the destructor cleans up.
    if (const int failure = buffer.close(); failure != 0)
        throw WriteFailure(final, reasonText(failure));
    if (!inPlace) {
        std::error_code error;
        fs::rename(temporary, final, error);
        if (error)
            throw WriteFailure(final, error.message());
    }
    committed = true;
}

void replaceFile(const std::string& fileName, std::string_view bytes)
{
    ReplacingFile file(fileName);
    file.write(bytes);
    file.commit();
}

void replaceTextFile(const std::string& fileName, std::string_view text)
{
#ifdef _WIN32
    std::string withLineEnds;
    withLineEnds.reserve(text.size() + text.size() / 16);
    // Files are opened in binary mode, so the conversion happens here: "a\nb" becomes "a\r\nb".
    for (const char c : text) {
        if (c == '\n')
            withLineEnds += '\r';
        withLineEnds += c;
    }
    replaceFile(fileName, withLineEnds);
#else
    replaceFile(fileName, text);
#endif
}
