#include <charconv>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <stdexcept>
#include <vector>

#include "network/graph.h"

namespace {

// Reads numbers from a text stream the way formatted extraction does: skip
// white space, take the longest text that can continue the number, and stop
// at the first character that cannot (so "12abc" gives 12, then fails on
// "abc"). Values beyond the range of a double, either way, are not numbers.
class NumberScanner {
public:
    explicit NumberScanner(std::istream& in) : in(in), buffer(1 << 16) {}

    // A decimal integer with an optional sign.
    bool readInteger(long long& value)
    {
        skipSpace();
        token.clear();
        takeSign();
        if (takeDigits() == 0)
            return false;
        return convertToken(value);
    }

    // Sign, digits, optionally a point and more digits, optionally an
    // exponent; at least one digit before the exponent.
    bool readDecimal(double& value)
    {
        skipSpace();
        token.clear();
        takeSign();
        std::size_t mantissaDigits = takeDigits();
        if (peek() == '.') {
            take();
            mantissaDigits += takeDigits();
        }
        if (mantissaDigits == 0)
            return false;
        if (peek() == 'e' || peek() == 'E') {
            take();
            takeSign();
            if (takeDigits() == 0)
                return false;
        }
        return convertToken(value);
    }

private:
    // The whole token as a value; out of range counts as no number.
    template <class Number>
    bool convertToken(Number& value) const
    {
        const char* first = token.data() + (token[0] == '+' ? 1 : 0);
        const char* last = token.data() + token.size();
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last;
    }

    int peek()
    {
        if (position == filled) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            filled = static_cast<std::size_t>(in.gcount());
            position = 0;
            if (filled == 0)
                return -1;
        }
        return static_cast<unsigned char>(buffer[position]);
    }

    void take() { token.push_back(buffer[position++]); }

    void skipSpace()
    {
        for (int c = peek(); c == ' ' || (c >= '\t' && c <= '\r'); c = peek())
            ++position;
    }

    void takeSign()
    {
        if (peek() == '+' || peek() == '-')
            take();
    }

    std::size_t takeDigits()
    {
        std::size_t count = 0;
        for (int c = peek(); c >= '0' && c <= '9'; c = peek()) {
            take();
            ++count;
        }
        return count;
    }

    std::istream& in;
    std::vector<char> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    std::string token;
};

}  // namespace

Graph::Graph(std::string fileName)
{
    std::ifstream file(fileName);
    if (!file)
        throw "Graph file can not be opened for reading";
    name = std::move(fileName);

    NumberScanner scanner(file);
    long long count = 0;
    if (!scanner.readInteger(count) || count < 1 || count > INT_MAX)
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
            if (!scanner.readDecimal(work[j]))
                throw "Graph can not be read to matrix from file";
            tree[j] = 0.0;
            if (work[j] > 0.5)
                ++arcCount;
        }
    }
    file.close();

    std::srand(static_cast<unsigned>(std::time(nullptr)));
}
