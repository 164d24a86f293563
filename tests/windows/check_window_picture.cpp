// check-window-picture: checks a screenshot of the main window.
//
//   check-window-picture SHOT.png [REFERENCE.png]
//
// SHOT must show the four panels with their frames and trees; with a
// REFERENCE of the same trees (the snapshot tool's picture at the same
// size) the frames and tree strokes must also be where the reference has
// them. Prints each problem; exit code 0 when there is none, 1 otherwise,
// 2 for a wrong command line or a file that cannot be read.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "picture_comparison.h"
#include "window_picture.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: check-window-picture SHOT.png [REFERENCE.png]\n");
        return 2;
    }
    std::vector<std::string> problems;
    try {
        const WindowPicture shot = loadPicture(argv[1]);
        problems = fourPanelProblems(shot);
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
                argc == 3 ? ", the same frames and trees as the reference" : "");
    return 0;
}
