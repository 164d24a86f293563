#pragma once

#include <filesystem>

// nodvarel --example: the bundled example network in a folder of the user's
// own, where its reports can be written.

// The per-user data folder of nodvarel: $XDG_DATA_HOME/nodvarel when that is
// an absolute path, else ~/.local/share/nodvarel (%LOCALAPPDATA%\nodvarel
// on Windows).
std::filesystem::path userDataFolder();

// userDataFolder(), or an empty path when there is none: where the reports
// go when the folder meant for them cannot be written.
std::filesystem::path reportsFallbackFolder();

// The installed example, <directory of the executable>/../share/nodvarel/
// examples/network.txt, or the source tree's examples/network.txt when
// nodvarel runs from its build directory.
std::filesystem::path installedExample();

// Copies installedExample() into userDataFolder() as network.txt (creating
// the folder) and returns the folder. A network.txt already there that
// differs from the example is the user's edited copy: it is kept, and
// *keptEditedCopy (when given) says so. Throws std::runtime_error naming
// what is missing or cannot be written, with the system's reason.
std::filesystem::path prepareExampleFolder(bool* keptEditedCopy = nullptr);
