#pragma once

// The logical canvas every picture of the window is drawn on: four panels
// of 600 by 400 units, stretched over the whole client area.
inline constexpr int canvasWidth = 1200;
inline constexpr int canvasHeight = 800;
