#pragma once

#include <string>
#include <vector>

#include "window_picture.h"

// Checks on pictures of the main window: the four panels, each with its
// frame and its tree in its own colour (the spanning tree in cyan top left,
// the multicast trees in green, blue and red), and the comparison of one
// picture with a reference of the same trees drawn by another renderer.
// Each returns what is wrong, one sentence per problem; empty means right.

// One picture alone: every panel holds a frame (two horizontal and two
// vertical dark lines across most of it), its tree colour and its title (a
// line of dark text, not a dash), and no tree colour shows in another panel.
std::vector<std::string> fourPanelProblems(const WindowPicture& picture);

// The window of a topology that could not be loaded: every panel holds a
// frame and a line of text at its top left, and no tree colour or map grey
// shows anywhere.
std::vector<std::string> loadFailureProblems(const WindowPicture& picture);

// The picture against a reference of the same size: per panel the same
// frame lines (within two pixels), and per tree colour every stroke of one
// has a stroke of the other within a few pixels, both ways. Antialiasing,
// dash phases and line widths may differ; an edge, a circle or a whole tree
// drawn elsewhere or not at all is a difference. Text is not compared:
// the two renderers' fonts differ.
std::vector<std::string> differencesFrom(const WindowPicture& picture, const WindowPicture& reference);
