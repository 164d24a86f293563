/*
 * Gathers report lines in memory and hands them to replaceTextFile on destruction.
 */
#include "tests/reference/report_file.h"

#include <iostream>

#include "topology/replacing_file.h"

ReportFile::~ReportFile()
{
    // Destructors are noexcept by default, so an escaping WriteFailure would end the program.
    try {
        replaceTextFile(fileName, text);
    } catch (const WriteFailure& failure) {
        std::cerr << "Report file can not be written: " << failure.fileName() << ": " << failure.reason() << '\n';
    }
}

void ReportFile::writeLine(std::string_view line)
{
    text += line;
    text += '\n';
}
