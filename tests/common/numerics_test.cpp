#include "common/numerics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace pelor;

TEST(Numerics, IntFixAndCInt) {
    struct Case {
        double x;
        double int_, fix;
        long long cint;
    };
    const Case cases[] = {
        {-0.5, -1, 0, 0},  {0.5, 0, 0, 0},     {1.5, 1, 1, 2},     {2.5, 2, 2, 2},
        {3.5, 3, 3, 4},    {-1.5, -2, -1, -2}, {-2.5, -3, -2, -2}, {2.4999, 2, 2, 2},
        {2.5001, 2, 2, 3}, {-7.9, -8, -7, -8}, {0, 0, 0, 0},       {32767.4, 32767, 32767, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(vb_int(c.x), c.int_);
        EXPECT_EQ(vb_fix(c.x), c.fix);
        EXPECT_EQ(vb_cint(c.x), c.cint);
    }
}

TEST(Numerics, SixteenBitRange) {
    EXPECT_TRUE(fits_int16(32767.49));
    EXPECT_FALSE(fits_int16(32767.5)); // rounds to 32768
    EXPECT_TRUE(fits_int16(-32768.5)); // half to even: -32768
    EXPECT_FALSE(fits_int16(std::nan("")));
    EXPECT_EQ(cint16(40000), 32767);
    EXPECT_EQ(cint16(-1e12), -32768);
    EXPECT_EQ(cint16(std::numeric_limits<double>::infinity()), 32767);
    EXPECT_EQ(vb_cint(std::nan("")), 0);
}

TEST(Numerics, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12", 12},     {"  12", 12},    {"5 autres mots", 5},
        {"1 2 3", 123}, {"-3.5x", -3.5}, {"+7", 7},
        {"", 0},        {"D_12", 0},     {"abc", 0},
        {".5", 0.5},    {"1.2.3", 1.2},  {"2E3", 2000},
        {"2E", 2},      {"1e-2", 0.01},  {"&H1F", 31},
        {"&HFFFF", -1}, {"&O17", 15},    {"\t42", 42},
        {"-", 0},       {"3,5", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vb_val(c.text), c.value);
    }
    EXPECT_TRUE(std::isinf(vb_val("1e999")));
}
