// The one writer of every output, where every build runs it (the Windows
// build under Wine too): a file is replaced whole, or left as it was, and no
// temporary file stays behind.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/test_files.h"
#include "topology/replacing_file.h"

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::ScratchDirectory;

namespace {

// A set, because directory_iterator gives its entries in no fixed order. A temporary file left
// behind shows up as one more name.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(ReplacingFile, ReplacesTheOlderFileWholeOrLeavesIt)
{
    enum class Ending { Commit, NoCommit, CommitAfterWritingByName };
    struct Case {
        const char* what;
        Ending ending;
        const char* contents;
    };
    // The older text is longer than the new one on purpose: writing "new\n" over it without
    // truncating would leave "lder and longer report\n" behind the first four bytes.
    const Case cases[] = {
        {"committed", Ending::Commit, "new\n"},
        {"abandoned before commit", Ending::NoCommit, "an older and longer report\n"},
        {"written by name, then committed", Ending::CommitAfterWritingByName, "by name\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory scratch;
        scratch.write("r.txt", "an older and longer report\n");
        {
            // The inner block ends the life of file before the folder is read. Without a commit,
            // its destructor is all that runs between the writing and the checks.
            ReplacingFile file(scratch.file("r.txt"));
            EXPECT_EQ(file.fileName(), scratch.file("r.txt"));
            if (c.ending == Ending::CommitAfterWritingByName) {
                // byName closes at the end of this branch, so its text is flushed before commit()
                // runs.
                std::ofstream byName(file.temporaryName(), std::ios::binary);
                byName << "by name\n";
            } else {
                file.stream() << "new\n";
            }
            if (c.ending != Ending::NoCommit)
                file.commit();
        }
        EXPECT_EQ(readFile(scratch / "r.txt", std::ios::binary), c.contents);
        EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"r.txt"});
    }
}

TEST(ReplacingFile, TextFilesGetTheSystemsLineEnds)
{
    ScratchDirectory scratch;
    replaceTextFile(scratch.file("t.txt"), "one\ntwo\n");
#ifdef _WIN32
    EXPECT_EQ(readFile(scratch / "t.txt", std::ios::binary), "one\r\ntwo\r\n");
#else
    EXPECT_EQ(readFile(scratch / "t.txt", std::ios::binary), "one\ntwo\n");
#endif
    // The length 5 is given because a string made from the bare literal would stop at the NUL,
    // after "a\nb". Unlike replaceTextFile, replaceFile must keep the "\n" a single byte on
    // Windows too.
    replaceFile(scratch.file("b.bin"), std::string("a\nb\0c", 5));
    EXPECT_EQ(readFile(scratch / "b.bin", std::ios::binary), std::string("a\nb\0c", 5));
}

TEST(ReplacingFile, CheckingAPlaceChangesNothing)
{
    ScratchDirectory scratch;
    scratch.write("kept.txt", "kept\n");
    ReplacingFile::checkWritable(scratch.file("kept.txt"));
    ReplacingFile::checkWritable(scratch.file("new.txt"));
    EXPECT_EQ(readFile(scratch / "kept.txt"), "kept\n");
    // new.txt was only checked, so it must not exist now, nor may a temporary file.
    EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"kept.txt"});
    EXPECT_THROW(ReplacingFile::checkWritable(scratch.file("missing/new.txt")), WriteFailure);
}
