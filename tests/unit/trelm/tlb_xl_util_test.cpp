// The spreadsheet utility built-ins: dates from spreadsheet parts, column
// letters, cell labels and file sizes.
#include <fcntl.h>
#include <unistd.h>

#include "data/dates.h"
#include "trelm/tl_xl_fixture.h"

// The tests here hand values to the built-ins through the fixture, then compare either the result
// matrix or the error code. A successful call must return a non-null matrix, while the failing
// calls are checked by code alone. Bad date parts and unreadable cell labels are not errors: they
// come back as missing values. The two file size built-ins agree on a good path but differ on
// failure, one raising its code and the other returning it negated as an ordinary number.
TEST_F(TlXl, ColumnLettersAreBijectiveBase26)
{
    // There is no zero digit: 702 is 26*26 + 26, hence ZZ, and 703 starts the three-letter names.
    // Zero and negative numbers give A rather than an error.
    tl_matrix* r = call(tlb_numtobase26, {RM(1, 9, {1, 26, 27, 52, 53, 702, 703, 0, -5})});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(texts(r), (std::vector<std::string>{"A", "Z", "AA", "AZ", "BA", "ZZ", "AAA", "A", "A"}));
    // The result keeps the 2 x 3 shape, and 28.9 is cut to 28, which is 1*26 + 2, hence AB.
    r = call(tlb_numtobase26, {RM(2, 3, {1, 2, 3, 4, 5, 28.9})});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->u1, 2);
    EXPECT_EQ(r->u2, 3);
    EXPECT_EQ(text_at(r, 5), "AB");
    EXPECT_EQ(fails(tlb_numtobase26, {S("1")}), 3253);
}

TEST_F(TlXl, CellLabelsAreFormedAndRead)
{
    EXPECT_EQ(str(tlb__xlformcolrowlbl, {R(28), R(12)}), "AB12");
    EXPECT_EQ(str(tlb__xlformcolrowlbl, {R(1), R(0)}), "A0");
    // Column 0 is written as A, just as column 1 is, while -1 is refused.
    EXPECT_EQ(str(tlb__xlformcolrowlbl, {R(0), R(3)}), "A3");
    EXPECT_EQ(fails(tlb__xlformcolrowlbl, {R(-1), R(5)}), 3001);
    EXPECT_EQ(fails(tlb__xlformcolrowlbl, {R(1), R(MV)}), 3001);

    const struct {
        const char* label;
        double col, row;
    } cases[] = {{"A1", 1, 1}, {"AB12", 28, 12}, {"ab12", 28, 12}, {"$C$3", 3, 3},
                 {"a1b", MV, MV}, {"12A", MV, MV}, {"A", MV, MV}, {"", MV, MV}};
    for (const auto& c : cases) {
        // The result is a column vector, column number first. A label that can't be read makes
        // both elements missing and raises nothing.
        tl_matrix* r = call(tlb__xlgetcolrowfromlbl, {S(c.label)});
        ASSERT_NE(r, nullptr) << c.label;
        EXPECT_EQ(r->u1, 2);
        EXPECT_EQ(r->u2, 1);
        EXPECT_EQ(reals(r), (std::vector<double>{c.col, c.row})) << c.label;
    }
    EXPECT_EQ(fails(tlb__xlgetcolrowfromlbl, {R(1)}), 3254);
}

TEST_F(TlXl, DatePackMakesDaysAndClockValues)
{
    const double d2015 = dt_mdy(7, 1, 2015);
    // Date parts of zero stand for 31 December 1899 when no base is used, so 12:30 is 12.5 hours
    // past that midnight, in milliseconds.
    const double noon1899 = (double(dt_mdy(12, 31, 1899)) * 24 + 12.5) * 3600000;
    const struct {
        const char* unit;
        std::initializer_list<double> row;
        // With 1, the base date replaces zero date parts, as in the 1904 case. An impossible base
        // such as 30 February 2001 gives the same result as no base.
        double use_base;
        std::initializer_list<double> base;
        double want;
    } cases[] = {
        {"d", {2015, 7, 1, 0, 0, 0, 0}, 0, {0, 0, 0}, d2015},
        {"c", {0, 0, 0, 12, 30, 0, 0}, 0, {0, 0, 0}, noon1899},
        {"c", {0, 0, 0, 0, 0, 1, 5}, 1, {1904, 1, 1}, (double(dt_mdy(1, 1, 1904)) * 86400 + 1) * 1000 + 5},
        {"c", {0, 0, 0, 12, 30, 0, 0}, 1, {2001, 2, 30}, noon1899},
        {"d", {2015, 2, 29, 0, 0, 0, 0}, 0, {0, 0, 0}, MV},
        {"d", {2015, 7, 1, 24, 0, 0, 0}, 0, {0, 0, 0}, MV},
        {"c", {2015, 7, 1, 23, 59, 60, 0}, 0, {0, 0, 0}, MV},
        {"C", {2015, 7, 2, 23, 59, 60, 0}, 0, {0, 0, 0}, MV},
    };
    for (const auto& c : cases) {
        tl_matrix* r = call(tlb_orveldatepack, {S(c.unit), RM(1, 7, c.row), R(c.use_base), RM(1, 3, c.base)});
        ASSERT_NE(r, nullptr) << c.unit << " " << tl_errcode;
        EXPECT_EQ(reals(r), std::vector<double>{c.want}) << c.unit << " " << *c.row.begin();
    }
    // Each row makes one value. 1 January 1960 is day 0, and "day" works as "d" does.
    tl_matrix* two = call(tlb_orveldatepack, {S("day"), RM(2, 7, {2015, 7, 1, 0, 0, 0, 0, 1960, 1, 1, 0, 0, 0, 0}),
                                               R(0), RM(1, 3, {0, 0, 0})});
    EXPECT_EQ(reals(two), (std::vector<double>{d2015, 0}));

    EXPECT_EQ(fails(tlb_orveldatepack, {S("x"), RM(1, 7, {}), R(0), RM(1, 3, {})}), 3001);
    EXPECT_EQ(fails(tlb_orveldatepack, {S("d"), RM(1, 6, {}), R(0), RM(1, 3, {})}), 3200);
    EXPECT_EQ(fails(tlb_orveldatepack, {S("d"), RM(0, 7, {}), R(0), RM(1, 3, {})}), 3200);
    EXPECT_EQ(fails(tlb_orveldatepack, {S("d"), RM(1, 7, {}), R(0), RM(1, 2, {})}), 3200);
    EXPECT_EQ(fails(tlb_orveldatepack, {R(1), RM(1, 7, {}), R(0), RM(1, 3, {})}), 3254);
    EXPECT_EQ(fails(tlb_orveldatepack, {S("d"), SM(1, 7, {}), R(0), RM(1, 3, {})}), 3253);
    EXPECT_EQ(fails(tlb_orveldatepack, {S("d"), RM(1, 7, {}), RM(1, 2, {}), RM(1, 3, {})}), 3204);
    // The unit is wrong here too, but 3253 comes before the 3001 it would give.
    EXPECT_EQ(fails(tlb_orveldatepack, {S("x"), RM(1, 7, {}), R(0), SM(1, 3, {})}), 3253) << "kinds before shapes";
}

TEST_F(TlXl, FileSizesAreCountedIn64Bits)
{
    const std::string p = path("f.bin");
    const int fd = open(p.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Extending the file sets its length without writing the data. The size is 4294967296 + 7,
    // which a 32-bit count would reduce to 7.
    ASSERT_EQ(ftruncate(fd, (int64_t(1) << 32) + 7), 0);
    close(fd);
    EXPECT_EQ(num(tlb_fsize, {S(p)}), 4294967303.0);
    EXPECT_EQ(num(tlb__fsize, {S(p)}), 4294967303.0);

    EXPECT_EQ(fails(tlb_fsize, {S("")}), 3602);
    EXPECT_EQ(fails(tlb_fsize, {S(std::string(5288, 'f'))}), 3602);
    EXPECT_EQ(fails(tlb_fsize, {S(path("none"))}), 603);
    EXPECT_EQ(fails(tlb_fsize, {R(1)}), 3254);
    // This form reports even a wrong argument kind or shape as a negative result, so callers must
    // test the sign.
    EXPECT_EQ(num(tlb__fsize, {S("")}), -3602);
    EXPECT_EQ(num(tlb__fsize, {S(path("none"))}), -603);
    EXPECT_EQ(num(tlb__fsize, {SM(1, 2, {"a", "b"})}), -3204);
    EXPECT_EQ(num(tlb__fsize, {R(1)}), -3254);
}
