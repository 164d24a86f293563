/*
 * Checks how reports write numbers and edge lines. A table fixes the expected text of chosen
 * values, and a larger test compares generated values of both signs with the C library's own
 * formatting. The generator has a fixed seed, so a failing value turns up again on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "network/report_format.h"

namespace {

TEST(ReportNumberFormat, SixSignificantDigitsAndThreeExponentDigits)
{
    // The notation depends on the value after rounding to six digits: 999999.4 becomes 999999 and
    // stays plain, while 999999.5 becomes 1000000 and switches to 1e+006. At the low end 0.0001 is
    // still plain and 0.00005 is not.
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1100, "1100"},
        {2.5, "2.5"},
        {12.3456789, "12.3457"},
        {0, "0"},
        {-7.25, "-7.25"},
        {1.3, "1.3"},
        {999999, "999999"},
        {999999.4, "999999"},
        {999999.5, "1e+006"},  // one million after rounding
        {1500000, "1.5e+006"},
        {-1500000, "-1.5e+006"},
        {1e100, "1e+100"},
        {0.0001, "0.0001"},
        {0.00005, "5e-005"},
        {0.000123456789, "0.000123457"},
        {1.25e-10, "1.25e-010"},
        {1e-300, "1e-300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatReportNumber(c.value), c.text) << c.value;
}

// Against the C library's "%.6g" (exponents widened to three digits) over
// many values: whole numbers, one to three decimals, near the notation
// bounds, and random bit patterns.
TEST(ReportNumberFormat, AgreesWithPrintfSixSignificantDigits)
{
    auto printfText = [](double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6g", value);
        std::string result(text);
        // For 1e-5 printf may write "1e-05": two digits follow the sign, so one zero goes in after
        // it, giving "1e-005". Exponents that already have three digits stay as they are.
        const auto e = result.find('e');
        if (e != std::string::npos && result.size() - e - 2 < 3)
            result.insert(e + 2, 3 - (result.size() - e - 2), '0');
        return result;
    };
    std::mt19937_64 random(6);
    std::vector<double> values = {0.0001, 0.00009999995, 0.000099999, 999999.49, 999999.5, 999999.51, 123456.5,
                                  1234567, 0.5, 1e-5, 99999.95, 9.9999996, 1.0000005};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(static_cast<double>(random() % 2000000));
        values.push_back(static_cast<double>(random() % 10000000) / 10.0);
        values.push_back(static_cast<double>(random() % 100000000) / 1000.0);
        values.push_back(std::uniform_real_distribution<double>(0.5, 999999)(random));
        double bits;
        // Any 64 random bits make a double, which brings in very large and very small exponents.
        // Infinities and NaN are left out, having no digits to compare.
        const std::uint64_t pattern = random();
        std::memcpy(&bits, &pattern, sizeof bits);
        if (std::isfinite(bits))
            values.push_back(bits);
    }
    for (const double value : values) {
        // Fatal, so the first mismatch ends the test instead of flooding the output with thousands
        // of them.
        ASSERT_EQ(formatReportNumber(value), printfText(value)) << value;
        ASSERT_EQ(formatReportNumber(-value), printfText(-value)) << -value;
    }
}

TEST(ReportNumberFormat, EdgeLinesShowNodeNumbersFromOne)
{
    EXPECT_EQ(formatEdgeLine(0, 13, 300), "1 - 14 : 300");
    EXPECT_EQ(formatEdgeLine(8, 11, 7.5), "9 - 12 : 7.5");
}

}  // namespace
