#pragma once

#include <string>

#include "display/window_input.h"

// What the picture of input on a client area of width by height pixels
// shows, as JSON, in the picture's pixels: per panel its title, frame,
// nodes (1-based, with their names and drawn circles), every text with its
// kind and box, its tree's links and, on a multicast panel, its members,
// source and tree kind. Made from the same plan the paint draws
// (display/picture_plan.h).
std::string pictureMapJson(const WindowInput& input, int width, int height);
