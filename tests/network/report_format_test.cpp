#include <gtest/gtest.h>

#include "network/report_format.h"

namespace {

TEST(ReportNumberFormat, SixSignificantDigitsAndThreeExponentDigits)
{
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

TEST(ReportNumberFormat, EdgeLinesShowNodeNumbersFromOne)
{
    EXPECT_EQ(formatEdgeLine(0, 13, 300), "1 - 14 : 300");
    EXPECT_EQ(formatEdgeLine(8, 11, 7.5), "9 - 12 : 7.5");
}

}  // namespace
