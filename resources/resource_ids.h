#pragma once

// Resource numbers of the executable, shared by the C++ code and the
// resource script.
#define IDI_NODVAREL 101  // the window class icon: 48 x 48 pixels, 32 bits per pixel
