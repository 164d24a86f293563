/*
 * Keeps one program-wide WindowInput, replaced whole by copy.
 */
#include "display/window_input.h"

namespace {

WindowInput shown;

}  // namespace

void showInMainWindow(const WindowInput& input) { shown = input; }

// The reference shows later replacements too; copy to keep a value.
const WindowInput& mainWindowInput() { return shown; }
