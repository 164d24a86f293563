/*
 * Finds the bundled example network and puts a copy into a per-user folder where reports can be
 * written. The source is looked up relative to the running executable, the target from environment
 * variables, and prepareExampleFolder joins the two while sparing a copy that differs. Failures
 * that leave no usable folder or file are thrown as std::runtime_error; only reportsFallbackFolder
 * turns a missing folder into an empty path.
 */
#include "app/example_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// A variable that is unset and one that is set to nothing both give an empty path, so callers need
// one test.
fs::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? fs::path(value) : fs::path();
}

fs::path executablePath()
{
#ifdef _WIN32
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length equal to MAX_PATH means that the path was cut off, so it counts as unknown.
    return length > 0 && length < MAX_PATH ? fs::path(std::string(path, length)) : fs::path();
#else
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored);
#endif
}

// True when both files can be read and hold the same bytes.
bool sameContents(const fs::path& a, const fs::path& b)
{
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    // A file that cannot be opened counts as different, so prepareExampleFolder keeps an
    // unreadable copy instead of overwriting it.
    if (!first || !second)
        return false;
    const std::string left{std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>()};
    const std::string right{std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>()};
    return !first.bad() && !second.bad() && left == right;
}

}  // namespace

fs::path userDataFolder()
{
    const fs::path xdg = environmentPath("XDG_DATA_HOME");
    // An empty path is not absolute either, so an unset variable falls through to the next choice.
    if (xdg.is_absolute())
        return xdg / "nodvarel";
#ifdef _WIN32
    const fs::path local = environmentPath("LOCALAPPDATA");
    if (!local.empty())
        return local / "nodvarel";
#endif
    const fs::path home = environmentPath("HOME");
    if (home.empty())
        throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set, so there is no folder for the example");
    return home / ".local" / "share" / "nodvarel";
}

fs::path reportsFallbackFolder()
{
    try {
        return userDataFolder();
    } catch (const std::runtime_error&) {
        return {};
    }
}

fs::path installedExample()
{
    const fs::path executable = executablePath();
    if (!executable.empty()) {
        // For /usr/bin/nodvarel this is /usr/bin/../share/nodvarel/examples/network.txt, returned
        // as /usr/share/nodvarel/examples/network.txt.
        const fs::path installed = executable.parent_path() / ".." / "share" / "nodvarel" / "examples" / "network.txt";
        std::error_code ignored;
        if (fs::is_regular_file(installed, ignored))
            return installed.lexically_normal();
    }
    return fs::path(NODVAREL_SOURCE_EXAMPLE);
}

fs::path prepareExampleFolder(bool* keptEditedCopy)
{
    if (keptEditedCopy != nullptr)
        *keptEditedCopy = false;
    const fs::path example = installedExample();
    std::error_code error;
    if (!fs::is_regular_file(example, error))
        throw std::runtime_error("the example network " + example.string() + " is not there");
    const fs::path folder = userDataFolder();
    fs::create_directories(folder, error);
    if (error)
        throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
    const fs::path copy = folder / "network.txt";
    // When exists itself fails it returns false, and the copying below then meets the problem and
    // reports it.
    if (fs::exists(copy, error) && !sameContents(copy, example)) {
        if (keptEditedCopy != nullptr)
            *keptEditedCopy = true;
        return folder;
    }
    // A copy equal to the example gets here too; without overwrite_existing its presence would be
    // an error.
    fs::copy_file(example, copy, fs::copy_options::overwrite_existing, error);
    if (error)
        throw std::runtime_error("cannot copy " + example.string() + " to " + folder.string() + ": " + error.message());
    // An installed example may be read-only; its copy is the user's.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    // A failure to add the permissions is not reported, as the copy is already in place.
    return folder;
}
