#include "topology/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

bool readNumberText(std::string_view text, double& value)
{
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string exactNumberText(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

namespace {

// "%.6g" of the C library, without its locale and its speed.
std::string generalSixDigits(double value)
{
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

// value as m / 10^d with m below a million, when that decimal reads back as
// value exactly; "%.6g" then writes just these digits, for value lies far
// closer to them than to any other six-digit decimal. Most weights take
// this way (whole numbers, a few decimals), many times faster than the
// general one. Returns the end of the text, or nullptr.
char* shortDecimal(double value, char* first, char* last)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 999999.5) || last - first < 24)
        return nullptr;
    static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    for (int d = 0; d < 10; ++d) {
        const double scaled = std::nearbyint(magnitude * powers[d]);
        if (scaled >= 1e6)
            return nullptr;
        if (scaled / powers[d] != magnitude)
            continue;
        auto digits = static_cast<long>(scaled);
        const long whole = digits / static_cast<long>(powers[d]);
        long fraction = digits % static_cast<long>(powers[d]);
        int decimals = d;
        while (decimals > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        char* at = first;
        if (value < 0)
            *at++ = '-';
        at = std::to_chars(at, last, whole).ptr;
        if (decimals > 0) {
            *at++ = '.';
            for (int i = decimals - 1; i >= 0; --i) {
                at[i] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            at += decimals;
        }
        return at;
    }
    return nullptr;
}

}  // namespace

std::string formatReportNumber(double value)
{
    char text[40];
    if (const char* end = shortDecimal(value, text, text + sizeof text))
        return std::string(text, static_cast<std::size_t>(end - text));
    std::string result = generalSixDigits(value);

    // C libraries differ in the exponent's width (e+06 or e+006); always three digits.
    const auto e = result.find('e');
    if (e == std::string::npos || e + 2 >= result.size())
        return result;
    std::string digits = result.substr(e + 2);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    while (digits.size() > 3 && digits.front() == '0')
        digits.erase(digits.begin());
    return result.substr(0, e + 2) + digits;
}

char* writeReportNumber(double value, char* first, char* last)
{
    if (char* end = shortDecimal(value, first, last))
        return end;
    const std::string number = formatReportNumber(value);
    return std::copy(number.begin(), number.end(), first);
}
