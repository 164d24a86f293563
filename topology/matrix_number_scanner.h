#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// The numbers of a matrix topology file, read the way formatted extraction
// reads them: white space skipped, the longest text that can continue the
// number taken, reading stopped at the first character that cannot (so
// "12abc" gives 12, then fails on "abc"). A value beyond the range of a
// double, either way, is no number. Keeps the line and column of every
// number, for messages that say where: CR, LF and CR LF each end a line.
class MatrixNumberScanner {
public:
    enum class Result { Read, EndOfFile, NotANumber, OutOfRange };

    explicit MatrixNumberScanner(std::istream& in);

    // Skips a UTF-8 byte-order mark at the very start; true when there was one.
    bool skipByteOrderMark();

    // A decimal integer with an optional sign.
    Result readInteger(long long& value);
    // Sign, digits, optionally a point and more digits, optionally an
    // exponent; at least one digit before the exponent.
    Result readDecimal(double& value);

    // True when the number just read ends at white space or at the end of
    // the file ("3" of "3 0", not of "3.0").
    bool atSeparator();
    // Skips white space; true when nothing else is left. Then line() and
    // column() say where what is left starts.
    bool atEnd();

    // Where the last number read (or tried) starts, 1-based.
    long long line() const { return tokenLine; }
    long long column() const { return tokenColumn; }
    // What stood there, for a message: "'abc'" (at most a few dozen
    // characters of it) or "the end of the file".
    std::string found();

private:
    template <class Number>
    Result convertToken(Number& value) const;

    int peek()
    {
        if (position == filled && !refill())
            return -1;
        return static_cast<unsigned char>(buffer[position]);
    }
    bool refill();
    void take()
    {
        token.push_back(buffer[position++]);
        ++currentColumn;
        afterCarriageReturn = false;
    }
    void startToken();
    void takeSign();
    std::size_t takeDigits();

    std::istream& in;
    std::vector<char> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    std::string token;
    long long currentLine = 1;
    long long currentColumn = 1;
    long long tokenLine = 1;
    long long tokenColumn = 1;
    bool afterCarriageReturn = false;  // an LF now ends no further line
};
