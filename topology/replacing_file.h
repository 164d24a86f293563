#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

// The one way every program writes a file: reports, the nodes report,
// pictures, the study's CSV and plot.
//
// The new contents go to a temporary file in the same folder, named
// ".<name>.<process id>.<n>.partial" so that no reader takes it for a result;
// it is flushed, closed and checked, and only then renamed over the old
// file. A failure at any point removes the temporary file and leaves the old
// file as it was. SIGINT and SIGTERM remove every temporary file of the
// process and end it with 130 or 143; a temporary file that a killed process
// left behind is removed the next time the same file is written.
//
// A name that is a symbolic link (/dev/stdout), a device or a pipe is
// written in place: renaming onto it would put a file where the link or
// device was.
//
// Standard library, plus guarded POSIX and Win32 calls.

// Why a file could not be written: "out/net_kruskal.txt: cannot be written:
// No space left on device".
class WriteFailure : public std::runtime_error {
public:
    WriteFailure(std::string fileName, std::string reason);
    const std::string& fileName() const { return file; }
    const std::string& reason() const { return why; }

private:
    std::string file;
    std::string why;
};

// A std::FILE behind a stream that remembers the system's reason for the
// first write that failed.
class CheckedFileBuffer : public std::streambuf {
public:
    CheckedFileBuffer() = default;
    ~CheckedFileBuffer() override;
    CheckedFileBuffer(const CheckedFileBuffer&) = delete;
    CheckedFileBuffer& operator=(const CheckedFileBuffer&) = delete;

    // Opens name with the std::fopen mode; returns the system's error, or 0.
    int open(const std::string& name, const char* mode);
    // Flushes and closes; returns the first error of any write, flush or the close, or 0.
    int close();
    bool isOpen() const { return file != nullptr; }
    int error() const { return firstError; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    void note(int error);

    std::FILE* file = nullptr;
    int firstError = 0;
};

class ReplacingFile {
public:
    // Opens the temporary file (or the file itself, when it is written in
    // place); throws WriteFailure when it cannot.
    explicit ReplacingFile(std::string fileName);
    ~ReplacingFile();  // removes the temporary file unless commit() succeeded
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::ostream& stream() { return out; }
    // Writes bytes as they are (no line end conversion).
    void write(std::string_view bytes) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }
    const std::string& fileName() const { return final; }
    // The temporary file's name, for writers that open the file themselves;
    // asking for it closes stream(), and any write error there is kept for commit().
    const std::string& temporaryName();

    // Throws WriteFailure when fileName could not be written, changing
    // nothing: a temporary file is made and removed again, and a file
    // written in place is opened without being emptied.
    static void checkWritable(const std::string& fileName);

    // Flushes, closes and renames; throws WriteFailure naming the file and
    // the system's reason when any of that fails (the temporary file is then
    // removed by the destructor).
    void commit();

private:
    std::string final;
    bool inPlace;
    std::string temporary;
    CheckedFileBuffer buffer;
    std::ostream out;
    int slot = -1;  // its place in the list that the signal handler clears
    bool committed = false;
};

// Replaces fileName with exactly these bytes; throws WriteFailure.
void replaceFile(const std::string& fileName, std::string_view bytes);

// Replaces fileName with text, each '\n' written as a text stream of this
// system writes it (CR LF on Windows); throws WriteFailure.
void replaceTextFile(const std::string& fileName, std::string_view text);
