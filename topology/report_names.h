#pragma once

#include <string>

// Where a topology's reports go: <base>_kruskal.txt, <base>_broadcast1.txt
// ... <base>_nodes.txt.

// The base of a topology file's reports: the file's name without its
// extension when it has one, in the file's own folder: "network.txt" gives
// "network", "net.matrix" "net", "sub/net" "sub/net", "a.b/net" "a.b/net",
// "sub/.hidden" "sub/.hidden".
std::string reportBaseOf(const std::string& fileName);

// The same base in another folder: reportBaseIn("sub/net", "out") is
// "out/net". An empty folder leaves the base as it is.
std::string reportBaseIn(const std::string& base, const std::string& folder);
