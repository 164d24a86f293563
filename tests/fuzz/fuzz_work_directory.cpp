/*
 * Makes a uniquely named directory under the system's temporary path and remembers it for the exit
 * handler.
 */
#include "tests/fuzz/fuzz_work_directory.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string workDirectory;

void removeWorkDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(workDirectory, ignored);
}

}  // namespace

std::string makeFuzzWorkDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nodvarel-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so pattern names the real directory only
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("nodvarel fuzz: private directory");
        std::exit(1);
    }
    workDirectory = pattern;
    std::atexit(removeWorkDirectory);
    return workDirectory;
}
