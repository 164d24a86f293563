/*
 * Puts warnings into words, one text for each in the same order, with the place between the two
 * fixed parts.
 */
#include "topology/load_warning.h"

std::string describeWarning(const LoadWarning& warning)
{
    std::string text = warning.before;
    if (warning.line > 0) {
        text += "line " + std::to_string(warning.line);
        // A column is given only along with a line.
        if (warning.column > 0)
            text += ", column " + std::to_string(warning.column);
    }
    return text + warning.after;
}

std::vector<std::string> describeWarnings(const std::vector<LoadWarning>& warnings)
{
    std::vector<std::string> texts;
    texts.reserve(warnings.size());
    for (const LoadWarning& warning : warnings)
        texts.push_back(describeWarning(warning));
    return texts;
}
