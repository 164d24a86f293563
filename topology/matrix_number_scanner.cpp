/*
 * Gathers numbers character by character from a 64 KiB buffer into a token, then converts the
 * token in one step. Each read starts with startToken, which skips white space and fixes the line
 * and column that messages cite. It stops before the first character that cannot continue the
 * number, so atSeparator, found or the next read goes on from there.
 */
#include "topology/matrix_number_scanner.h"

#include <charconv>
#include <system_error>

MatrixNumberScanner::MatrixNumberScanner(std::istream& in) : in(in), buffer(1 << 16) {}

bool MatrixNumberScanner::refill()
{
    // A short read at the end of the stream sets its fail state, but gcount still tells how many
    // bytes came. Later reads then yield none, so peek keeps returning -1.
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    filled = static_cast<std::size_t>(in.gcount());
    position = 0;
    return filled > 0;
}

bool MatrixNumberScanner::skipByteOrderMark()
{
    static constexpr unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    if (peek() != mark[0])
        return false;
    // The buffer holds the file's first bytes: the mark is whole in it or absent.
    if (filled - position < 3 || static_cast<unsigned char>(buffer[position + 1]) != mark[1] ||
        static_cast<unsigned char>(buffer[position + 2]) != mark[2])
        return false;
    // currentColumn stays as it is, so the text after the mark still starts at column 1.
    position += 3;
    return true;
}

namespace {

bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void MatrixNumberScanner::startToken()
{
    for (int c = peek(); isSpace(c); c = peek()) {
        ++position;
        if (c == '\n' || c == '\r') {
            // CR LF counts once: the CR ends the line and the LF after it only resets the column.
            // In CR LF LF the second LF does count, since the first cleared the flag.
            if (c == '\r' || !afterCarriageReturn)
                ++currentLine;
            currentColumn = 1;
        } else {
            ++currentColumn;
        }
        afterCarriageReturn = c == '\r';
    }
    token.clear();
    tokenLine = currentLine;
    tokenColumn = currentColumn;
}

bool MatrixNumberScanner::atSeparator()
{
    const int c = peek();
    return c < 0 || isSpace(c);
}

bool MatrixNumberScanner::atEnd()
{
    // Moves the token's line and column to what is left and empties the token, so the position of
    // the last number is gone afterwards.
    startToken();
    return peek() < 0;
}

void MatrixNumberScanner::takeSign()
{
    if (peek() == '+' || peek() == '-')
        take();
}

std::size_t MatrixNumberScanner::takeDigits()
{
    std::size_t count = 0;
    for (int c = peek(); c >= '0' && c <= '9'; c = peek()) {
        take();
        ++count;
    }
    return count;
}

template <class Number>
MatrixNumberScanner::Result MatrixNumberScanner::convertToken(Number& value) const
{
    // from_chars accepts no leading plus, so it is stepped over. Both callers have taken at least
    // one digit, so token[0] exists.
    const char* first = token.data() + (token[0] == '+' ? 1 : 0);
    const char* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range)
        return Result::OutOfRange;
    return error == std::errc() && end == last ? Result::Read : Result::NotANumber;
}

MatrixNumberScanner::Result MatrixNumberScanner::readInteger(long long& value)
{
    startToken();
    if (peek() < 0)
        return Result::EndOfFile;
    takeSign();
    if (takeDigits() == 0)
        return Result::NotANumber;
    return convertToken(value);
}

MatrixNumberScanner::Result MatrixNumberScanner::readDecimal(double& value)
{
    startToken();
    if (peek() < 0)
        return Result::EndOfFile;
    takeSign();
    std::size_t mantissaDigits = takeDigits();
    if (peek() == '.') {
        take();
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0)
        return Result::NotANumber;
    if (peek() == 'e' || peek() == 'E') {
        take();
        takeSign();
        // An exponent mark without digits spoils the whole number: "1e" is not read as 1, and its
        // characters stay consumed.
        if (takeDigits() == 0)
            return Result::NotANumber;
    }
    return convertToken(value);
}

std::string MatrixNumberScanner::found()
{
    constexpr std::size_t shown = 24;
    std::string text = token.substr(0, shown);
    // Consumes what it shows without adding it to the token, so a second call gives other text:
    // with "12" read before "abc", first '12abc', then '12'.
    for (int c = peek(); c > ' ' && text.size() < shown; c = peek()) {
        text.push_back(static_cast<char>(c));
        ++position;
        ++currentColumn;
        afterCarriageReturn = false;
    }
    if (text.empty()) {
        if (peek() < 0)
            return "the end of the file";
        static constexpr char hex[] = "0123456789abcdef";
        // Only a control byte can be left here after startToken, so two hex digits are enough.
        const int c = peek();
        return std::string("the byte 0x") + hex[c >> 4] + hex[c & 15];
    }
    return "'" + text + "'";
}
