#pragma once

#include <fstream>
#include <string>

// A file written beside its final name and renamed to it only when it is
// complete: a failure at any point leaves no half-written file, and an
// older file of that name stays as it was until the new one replaces it.
// A name that is a symbolic link (/dev/stdout), a device or a pipe is
// written in place.
class ReplacingFile {
public:
    // Opens the temporary file; throws std::runtime_error naming it when it cannot.
    explicit ReplacingFile(std::string fileName);
    ~ReplacingFile();  // removes the temporary file unless commit() succeeded
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::ofstream& stream() { return out; }
    // The temporary file's name, for writers that open the file themselves (close stream() first).
    const std::string& temporaryName() const { return temporary; }

    // Throws as the constructor does when fileName could not be written,
    // changing nothing: a temporary file is made and removed again, and a
    // file written in place is opened without being emptied.
    static void checkWritable(const std::string& fileName);

    // Flushes, closes and renames; throws std::runtime_error naming the file when any of that fails.
    void commit();

private:
    std::string final;
    bool inPlace;
    std::string temporary;
    std::ofstream out;
    bool committed = false;
};
