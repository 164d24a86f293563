// check-window-picture: checks a screenshot of the main window.
//
//   check-window-picture SHOT.png [REFERENCE.png]
//   check-window-picture --load-failure SHOT.png
//
// SHOT must show the four panels with their frames, trees and titles; with a
// REFERENCE of the same trees (the snapshot tool's picture at the same
// size) the frames and tree strokes must also be where the reference has
// them. With --load-failure SHOT must be the window of a topology that
// could not be loaded: four frames, each with a line of text, and no map.
// Prints each problem; exit code 0 when there is none, 1 otherwise,
// 2 for a wrong command line or a file that cannot be read.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "picture_comparison.h"
#include "window_picture.h"

int main(int argc, char** argv)
{
    const bool loadFailure = argc == 3 && std::string(argv[1]) == "--load-failure";
    if (argc < 2 || argc > 3 || (argc == 3 && argv[1][0] == '-' && !loadFailure)) {
        std::fprintf(stderr, "usage: check-window-picture SHOT.png [REFERENCE.png]\n"
                             "       check-window-picture --load-failure SHOT.png\n");
        return 2;
    }
    if (loadFailure) {
        ++argv;
        --argc;
    }
    std::vector<std::string> problems;
    try {
        const WindowPicture shot = loadPicture(argv[1]);
        problems = loadFailure ? loadFailureProblems(shot) : fourPanelProblems(shot);
        if (argc == 3) {
            const std::vector<std::string> differences = differencesFrom(shot, loadPicture(argv[2]));
            problems.insert(problems.end(), differences.begin(), differences.end());
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "check-window-picture: %s\n", failure.what());
        return 2;
    }
    for (const std::string& problem : problems)
        std::fprintf(stderr, "check-window-picture: %s: %s\n", argv[1], problem.c_str());
    if (!problems.empty())
        return 1;
    std::printf("check-window-picture: %s: four panels%s\n", argv[1],
                loadFailure ? " saying what could not be read, no map"
                : argc == 3 ? " with their titles, the same frames and trees as the reference"
                            : " with their titles");
    return 0;
}
