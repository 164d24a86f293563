#pragma once

#include <cstddef>
#include <string>

// The parts of a file name that the readers and the report names go by, read
// one way everywhere.

// Where the file's own name begins: after the last folder separator of this
// system ('/', and '\\' on Windows); 0 when there is none.
std::size_t fileNameStart(const std::string& fileName);

// Where the extension begins: the last dot of the file's own name, unless
// that dot begins the name (".hidden" has none); npos when there is none.
// "net.matrix" 3, "a.b/net" npos, "sub/.gml" npos, "x.gml.txt" 5.
std::size_t extensionStart(const std::string& fileName);

// The extension in lower case, dot included: "KDL.GML" ".gml"; empty when
// there is none.
std::string lowerCaseExtension(const std::string& fileName);
