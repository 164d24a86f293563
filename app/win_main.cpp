// nodvarel's entry point: the command line, then registration, the
// computation phase and the window.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "app/command_line.h"
#include "app/computation_phase.h"
#include "app/example_folder.h"
#include "app/run_result.h"
#include "app/shown_groups.h"
#include "app/window_picture.h"
#include "display/main_window.h"
#include "nodvarel_version.h"
#include "platform/win32.h"

#ifndef _WIN32
#include "platform/window_error.h"
#endif

namespace {

// Why the main window could not be created, in words.
std::string windowFailureReason()
{
#ifdef _WIN32
    const DWORD code = GetLastError();
    char text[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
        --length;
    return length > 0 ? std::string(text, length) : "error " + std::to_string(code);
#else
    return platform::lastErrorText();
#endif
}

// The caption names the topology and its weight rule; a matrix file, the
// bundled network's format, keeps the fixed caption. A topology that could
// not be loaded is named as such.
std::string windowCaption(const std::string& topology, const PhaseReport& report)
{
    if (!report.failure.empty())
        return "nodvarel - " + std::filesystem::path(topology).filename().string() + " (not read)";
    if (report.matrixFile)
        return mainWindowCaption;
    return "nodvarel - " + describedTopology(std::filesystem::path(topology).filename().string(), report);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    ProgramRequest request = parseProgramArguments(splitCommandLine(commandLine != nullptr ? commandLine : ""));
    if (!request.error.empty()) {
        std::fprintf(stderr, "nodvarel: %s\nTry 'nodvarel --help'.\n", request.error.c_str());
        return 2;
    }
    if (request.action == ProgramRequest::Action::ShowHelp) {
        std::fputs(programUsage, stdout);
        return 0;
    }
    if (request.action == ProgramRequest::Action::ShowVersion) {
        std::printf("nodvarel %s\n", NODVAREL_VERSION);
        return 0;
    }
    if (request.example) {
        try {
            bool keptEditedCopy = false;
            const std::filesystem::path folder = prepareExampleFolder(&keptEditedCopy);
            std::filesystem::current_path(folder);
            if (keptEditedCopy)
                std::fprintf(stderr,
                             "nodvarel: --example: %s differs from the example and is kept as you edited it; "
                             "delete it to have the example again\n",
                             (folder / topologyFileName).string().c_str());
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "nodvarel: --example: %s\n", failure.what());
            return 1;
        }
    }
    const std::string topology = request.topology.empty() ? topologyFileName : request.topology;

    // 1. Registration.
    if (!registerMainWindowClass(instance)) {
        MessageBoxA(nullptr, "This program requires Windows NT!", "nodvarel", MB_ICONERROR);
        return 0;
    }

    // 2. Computation. The window opens whatever happens here. A topology
    //    that cannot be loaded shows no map: the panels say what could not
    //    be read and why, in the words standard error hears, and the
    //    program ends with 1 once the window is closed. Only a start
    //    without a topology in a folder without network.txt ends with 0
    //    all the same: the window then just says that the file is missing.
    RunResult run =
        computationPhase(topology, request.weight, request.seed, {request.reports, reportsFallbackFolder().string()});
    const PhaseReport& report = run.report;
    for (const std::string& note : report.notes)
        std::fprintf(stderr, "nodvarel: %s: %s\n", topology.c_str(), note.c_str());
    std::string loadFailure;
    int exitCode = 0;
    if (!report.failure.empty()) {
        loadFailure = "nodvarel: " + topology + ": " + report.failure;
        std::fprintf(stderr, "%s\n", loadFailure.c_str());
        std::error_code ignored;
        const bool defaultFileMissing = request.topology.empty() && request.weight.empty() &&
                                        !std::filesystem::exists(topology, ignored);
        exitCode = defaultFileMissing ? 0 : 1;
    }
    // Reports that could not be written anywhere end the program with 1 too,
    // once the window (whose title says so) is closed.
    if (!report.reportFailures.empty())
        exitCode = 1;
    // The window keeps its own copy of what it shows; a loaded run also
    // gives it the way to ask for new groups (Space): drawn, computed and
    // reported again on the same run.
    // A click's member joins or leaves a group, T shows another kind of
    // tree for it: changed on the same run, its report written again;
    // Ctrl+S saves the picture beside the reports.
    // A report that cannot be written again later (its folder gone, the
    // disk full) is told as at start: on standard error and in the title,
    // and the program ends with 1.
    const std::string caption = windowCaption(topology, report) + reportsCaption(report);
    HWND window = nullptr;
    bool reportsLost = false;
    const auto rewritten = [&](const RunResult& changed) {
        if (changed.report.reportFailures.empty())
            return;
        for (const std::string& failure : changed.report.reportFailures)
            std::fprintf(stderr, "nodvarel: %s: %s\n", topology.c_str(), failure.c_str());
        if (!reportsLost && window != nullptr)
            SetWindowTextA(window, (windowCaption(topology, report) + reportsCaption(changed.report)).c_str());
        reportsLost = true;
    };
    WindowInputSource newGroups;
    GroupRequests groupRequests;
    if (report.failure.empty()) {
        newGroups = [&run, &rewritten] {
            drawNewGroups(run);
            rewritten(run);
            return windowInputOf(run);
        };
        groupRequests.toggleMember = [&run, &rewritten](int tree, int node) -> std::optional<WindowInput> {
            if (!toggleGroupMember(run, tree, node))
                return std::nullopt;
            rewritten(run);
            return windowInputOf(run);
        };
        groupRequests.cycleTree = [&run, &rewritten](int tree) -> std::optional<WindowInput> {
            if (!cycleTreeKind(run, tree))
                return std::nullopt;
            rewritten(run);
            return windowInputOf(run);
        };
        // Ctrl+S: the window's picture beside the reports.
        groupRequests.savePicture = [&run](std::string_view png) {
            return saveWindowPicture(windowPictureFile(run.report), png);
        };
    } else {
        // No reports, no place for the picture: the title says so.
        groupRequests.savePicture = [](std::string_view) {
            return std::string("nodvarel - the picture is not saved: the topology was not read");
        };
    }
    MainWindowState shown(windowInputOf(run, loadFailure), newGroups, groupRequests);

    // 3. Window.
    window = CreateWindowExA(0, mainWindowClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, mainWindowWidth, mainWindowHeight, nullptr, nullptr, instance, &shown);
    if (window == nullptr) {
        std::fprintf(stderr, "nodvarel: cannot open the main window: %s\n", windowFailureReason().c_str());
        return 1;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) != 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (reportsLost)
        exitCode = 1;
    return message.wParam != 0 ? static_cast<int>(message.wParam) : exitCode;
}
