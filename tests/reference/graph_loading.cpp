#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <stdexcept>
#include <vector>

#include "tests/reference/graph.h"
#include "topology/matrix_number_scanner.h"

Graph::Graph(std::string fileName)
{
    std::ifstream file(fileName);
    if (!file)
        throw "Graph file can not be opened for reading";
    name = std::move(fileName);

    // A byte-order mark (what Notepad writes) is passed over.
    MatrixNumberScanner scanner(file);
    scanner.skipByteOrderMark();
    long long count = 0;
    if (scanner.readInteger(count) != MatrixNumberScanner::Result::Read || !scanner.atSeparator() || count < 1 ||
        count > INT_MAX)
        throw "Graph can not be read to matrix from file";
    nodeCount = static_cast<int>(count);
    arcCount = 0;

    if (!WeightMatrix::sizeFits(nodeCount))
        throw "Memory can not be allocated for graph matrix";
    try {
        workWeights = WeightMatrix(nodeCount);
        treeWeights = WeightMatrix(nodeCount);
    } catch (const std::bad_alloc&) {
        throw "Memory can not be allocated for graph matrix";
    } catch (const std::length_error&) {
        throw "Memory can not be allocated for graph matrix";
    }

    // Cells are written here for the first time, so a file far shorter than
    // its node count claims fails before the matrices cost real memory.
    for (int i = 0; i < nodeCount; ++i) {
        double* work = workWeights[i];
        double* tree = treeWeights[i];
        for (int j = 0; j < nodeCount; ++j) {
            if (scanner.readDecimal(work[j]) != MatrixNumberScanner::Result::Read)
                throw "Graph can not be read to matrix from file";
            tree[j] = 0.0;
            if (work[j] > 0.5)
                ++arcCount;
        }
    }
    file.close();

    std::srand(static_cast<unsigned>(std::time(nullptr)));
}
