/*
 * Picks the reader by file extension and, for GML and edge lists, passes what it read on to
 * weighLinks; a matrix is returned as its reader delivers it.
 */
#include "topology/load_topology.h"

#include <algorithm>
#include <cctype>

#include "topology/edge_list_file.h"
#include "topology/file_name_parts.h"
#include "topology/gml_file.h"
#include "topology/link_weights.h"
#include "topology/located_error.h"
#include "topology/matrix_file.h"

TopologyFormat formatOf(const std::string& fileName)
{
    const std::string extension = lowerCaseExtension(fileName);
    if (extension == ".gml")
        return TopologyFormat::Gml;
    if (extension == ".edges")
        return TopologyFormat::EdgeList;
    return TopologyFormat::Matrix;
}

Topology loadTopology(const std::string& fileName, const std::string& weight)
{
    switch (formatOf(fileName)) {
    case TopologyFormat::Gml: {
        // With an empty attribute the reader ignores edge values, so a malformed one cannot fail a
        // load by km or hops.
        const std::string attribute = weighsByValue(weight, TopologyFormat::Gml) ? valueAttribute(weight) : std::string();
        return weighLinks(readGmlFile(fileName, attribute), weight);
    }
    case TopologyFormat::EdgeList:
        return weighLinks(readEdgeListFile(fileName, weighsByValue(weight, TopologyFormat::EdgeList)), weight);
    case TopologyFormat::Matrix:
        break;
    }
    // Only the matrix case gets here, and the weight is refused before the file is read.
    if (!weight.empty())
        throwAt(fileName, 0, 0, "--weight applies to GML files and edge lists");
    return readMatrixFile(fileName);
}
