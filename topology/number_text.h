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

// Weights and sums as the reports and the map's labels print them: at most
// six significant digits, trailing zeros and point dropped, exponent
// notation from one million (after rounding) and below 0.0001, the exponent
// always with a sign and three digits ("1.5e+006"), whatever the C library
// would print.
std::string formatReportNumber(double value);

// The same text written at first, which needs room for 40 characters;
// returns its end.
char* writeReportNumber(double value, char* first, char* last);
