#pragma once

#include <string>
#include <string_view>

// Numbers in topology files: read as a whole token, written so that they
// read back to the same double.

// The whole of text as a decimal number ("12", "-0.5", "+1e3", "inf");
// false when any of it is not.
bool readNumberText(std::string_view text, double& value);

// The shortest decimal text that reads back to value: 1100, 40.71427, 1e+20.
std::string exactNumberText(double value);
