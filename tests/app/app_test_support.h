#pragma once

#include <vector>

#include "tests/support/test_files.h"

// Helpers shared by the application and display tests.
namespace apptest {

// The scratch directory, the topology files and the file reading shared
// with the other tests.
using testsupport::Link;
using testsupport::readFile;
using testsupport::readLines;
using testsupport::ScratchDirectory;
using testsupport::writeTopology;

// The 21 links of the 14-node network that the window's map shows, with the
// weights its labels name (the bundled example holds the same network).
const std::vector<Link>& mapNetworkLinks();

}  // namespace apptest
