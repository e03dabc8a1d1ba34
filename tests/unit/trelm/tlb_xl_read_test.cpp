// The spreadsheet built-ins that read cells and columns: numbers by cell
// type, texts cut to a width, dates in both date systems, number formats,
// column types and variable names from headings.
#include "trelm/tl_xl_fixture.h"

namespace {

// Writes a boolean cell with the general format.
void put_bool(int32_t h, int32_t row, int32_t col, bool v)
{
    // The cell goes straight to the sheet object of sheet 0, with a format looked up by number
    // format 0.
    xls_sheet_get(h, 0)->write_bool(row, col, v, xls_format_for_numfmt(h, 0));
}

}  // namespace

// One column holds a cell of each kind, and the same column is then read under different flags and
// through the single-cell readers.
TEST_F(TlXl, NumbersAreReadByCellType)
{
    const int32_t h = book();
    // Row 0 is a number, row 1 a text that looks like a number, row 3 a boolean and row 4 a date.
    // Row 2 stays unwritten, so it is the empty cell in the expected lists.
    xls_write_num(h, 0, 0, 0, 0, 3);
    xls_write_str(h, 0, 1, 0, "4");
    put_bool(h, 3, 0, true);
    xls_write_num(h, 0, 4, 0, 14, 45000);

    const struct {
        double force, use_default, dflt;
        std::vector<double> want;
    } cases[] = {
        {1, 1, 0, {3, 4, 0, 1, 23084}},
        {0, 0, 0, {3, MV, MV, 1, 23084}},
        {256, 256, 0, {3, MV, MV, 1, 23084}},  // only the lowest byte of a flag counts
        {0, 1, -9, {3, MV, -9, 1, 23084}},
    };
    for (const auto& c : cases) {
        tl_matrix* r = call(tlb__xlshreadnumcolforce,
                            {R(h), R(0), R(0), R(0), R(5), R(c.force), R(c.use_default), R(c.dflt)});
        EXPECT_EQ(reals(r), c.want) << c.force << " " << c.use_default;
    }
    // The column reader raises an error for a missing sheet, whereas the single-cell reader below
    // returns a missing value for a missing book.
    EXPECT_EQ(fails(tlb__xlshreadnumcolforce, {R(h), R(1), R(0), R(0), R(5), R(1), R(1), R(0)}), 9901);

    EXPECT_EQ(num(tlb__xlshreadnum, {R(h), R(0), R(0), R(0)}), 3);
    EXPECT_EQ(num(tlb__xlshreadnum, {R(h + 1), R(0), R(0), R(0)}), MV);
    EXPECT_EQ(reals(call(tlb__xlshreadnumcol, {R(h), R(0), R(0), R(0), R(1)})), std::vector<double>{3});
    // The type codes seen here are 2 for text and 3 for boolean. A missing book gives 5 rather
    // than an error.
    EXPECT_EQ(num(tlb__xlshcelltype, {R(h), R(0), R(1), R(0)}), 2);
    EXPECT_EQ(num(tlb__xlshcelltype, {R(h), R(0), R(3), R(0)}), 3);
    EXPECT_EQ(num(tlb__xlshcelltype, {R(h + 1), R(0), R(0), R(0)}), 5);
    // Number format 14 on the cell is what marks it as a date; the plain 3 in row 0 has format 0
    // and is not one.
    EXPECT_EQ(num(tlb__xlshisdate, {R(h), R(0), R(4), R(0)}), 1);
    EXPECT_EQ(num(tlb__xlshisdate, {R(h), R(0), R(0), R(0)}), 0);
    EXPECT_EQ(str(tlb__xlshreadstr, {R(h), R(0), R(1), R(0)}), "4");
    // Reading text does not convert: a numeric cell gives an empty text, the same answer as a
    // missing book.
    EXPECT_EQ(str(tlb__xlshreadstr, {R(h), R(0), R(0), R(0)}), "");
    EXPECT_EQ(str(tlb__xlshreadstr, {R(h + 1), R(0), R(1), R(0)}), "");
}

TEST_F(TlXl, NegativeIndexesAndEmptyRunsStopTheReaders)
{
    const int32_t h = book();
    // Negative and missing indexes, and runs of zero or fewer cells, raise 3001. A good index with
    // an unknown book gets as far as 9901 instead.
    EXPECT_EQ(fails(tlb__xlshreadnum, {R(h), R(0), R(-1), R(0)}), 3001);
    EXPECT_EQ(fails(tlb__xlshreadnum, {R(h), R(0), R(MV), R(0)}), 3001);
    EXPECT_EQ(fails(tlb__xlshreadstr, {R(h), R(0), R(0), R(-1)}), 3001);
    EXPECT_EQ(fails(tlb__xlshreadnumcol, {R(h), R(0), R(0), R(0), R(0)}), 3001);
    EXPECT_EQ(fails(tlb__xlshreadnumcol, {R(h + 1), R(0), R(0), R(0), R(2)}), 9901);
    EXPECT_EQ(fails(tlb__xlshreadcolovfmt, {R(h), R(0), R(0), R(0), R(-3)}), 3001);
    EXPECT_EQ(fails(tlb__xlshreadnumcol, {R(h), R(0), S("0"), R(0), R(1)}), 3253);

    // The reporting forms: an empty result and a status, no error.
    const struct {
        // Status 1 stands for a bad index or count and 8 for an unknown book. The last case reads
        // two unwritten cells and still gets two rows with status 0, so empty cells are no
        // failure.
        tl_builtin_fn fn;
        double book, row, n;
        int32_t status;
    } cases[] = {
        {tlb__xlshreadnumcolex, double(h), 0, 0, 1},    {tlb__xlshreadnumcolex, double(h), -1, 2, 1},
        {tlb__xlshreadnumcolex, double(h + 1), 0, 2, 8}, {tlb__xlshreadcolasdateex, double(h), 0, 0, 1},
        {tlb__xlshreadcolasdateex, double(h + 1), 0, 2, 8}, {tlb__xlshreadnumcolex, double(h), 0, 2, 0},
    };
    for (const auto& c : cases) {
        tl_matrix* st = R(-5);
        tl_matrix* r = call(c.fn, {R(c.book), R(0), R(c.row), R(0), R(c.n), st});
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(real_at(st, 0), c.status) << c.book << " " << c.row << " " << c.n;
        EXPECT_EQ(r->u1, c.status ? 0 : 2);
        EXPECT_EQ(r->u2, 1);
    }
    // With a text as the status argument there is nowhere to put a number, yet the call still
    // returns an empty matrix instead of failing.
    tl_matrix* r = call(tlb__xlshreadnumcolex, {R(h), R(0), R(0), R(0), R(0), S("status")});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->u1, 0);
    r = call(tlb__xlshreadnumcolex, {R(h), S("0"), R(0), R(0), R(1), R(-5)});
    ASSERT_NE(r, nullptr) << "a bad argument goes into the status";
}

TEST_F(TlXl, SerialsReadAsDatesInBothSystems)
{
    const int32_t h = book();
    // The serials surround day 60, the 29 February 1900 that the 1900 date system counts but the
    // calendar lacks. It reads as the day before, so 59 and 60 both give -21856. Below 60 the
    // offset is 21915 and from 60 on 21916: 61 - 21916 = -21855.
    const double serials[] = {1, 59, 60, 61, 45000, 45000.5};
    for (int i = 0; i < 6; ++i) xls_write_num(h, 0, i, 0, 14, serials[i]);
    xls_write_str(h, 0, 6, 0, "text");
    EXPECT_EQ(reals(call(tlb__xlshreadcolasdate, {R(h), R(0), R(0), R(0), R(7)})),
              (std::vector<double>{-21914, -21856, -21856, -21855, 23084, 23084.5, MV}));
    tl_matrix* st = R(-5);
    EXPECT_EQ(reals(call(tlb__xlshreadcolasdateex, {R(h), R(0), R(4), R(0), R(1), st})), std::vector<double>{23084});
    EXPECT_EQ(real_at(st, 0), 0);

    // In the 1904 system serial 0 is 1 January 1904, which lies 56 * 365 + 14 leap days = 20454
    // days before 1960.
    xls_book(h)->set_date_1904(true);
    xls_write_num(h, 0, 0, 0, 14, 0);
    EXPECT_EQ(reals(call(tlb__xlshreadcolasdate, {R(h), R(0), R(0), R(0), R(1)})), std::vector<double>{-20454});

    // Rows 5 and 6 are split into seven parts each, one row of the result a cell. Flattened, the
    // first seven values belong to 45000.5, whose half day is hour 12 in either date system, and
    // the next seven to the text cell.
    tl_matrix* parts = call(tlb__xlshreaddtcol, {R(h), R(0), R(5), R(0), R(2)});
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->u1, 2);
    EXPECT_EQ(parts->u2, 7);
    const std::vector<double> p = reals(parts);
    EXPECT_EQ(std::vector<double>(p.begin() + 7, p.end()), std::vector<double>(7, MV)) << "a text cell";
    EXPECT_EQ(p[3], 12) << "the hour of serial 45000.5";
}

TEST_F(TlXl, TextsAreCutToTheWidth)
{
    const int32_t h = book();
    xls_write_str(h, 0, 0, 0, "abcdef");
    xls_write_num(h, 0, 1, 0, 0, 2.5);
    // Three rows at width 3: the long text is cut, the number is turned into text, and the
    // unwritten row gives an empty text.
    EXPECT_EQ(texts(call(tlb__xlshreadstringcolforce, {R(h), R(0), R(0), R(0), R(3), R(3)})),
              (std::vector<std::string>{"abc", "2.5", ""}));
    // 32766 is the greatest width accepted. One more raises 9901, while a zero count or width
    // raises 3200 and a negative row 3001.
    EXPECT_EQ(texts(call(tlb__xlshreadstringcolforce, {R(h), R(0), R(0), R(0), R(1), R(32766)})),
              std::vector<std::string>{"abcdef"});
    EXPECT_EQ(fails(tlb__xlshreadstringcolforce, {R(h), R(0), R(0), R(0), R(1), R(32767)}), 9901);
    EXPECT_EQ(fails(tlb__xlshreadstringcolforce, {R(h), R(0), R(0), R(0), R(0), R(3)}), 3200);
    EXPECT_EQ(fails(tlb__xlshreadstringcolforce, {R(h), R(0), R(0), R(0), R(1), R(0)}), 3200);
    EXPECT_EQ(fails(tlb__xlshreadstringcolforce, {R(h), R(0), R(-1), R(0), R(1), R(3)}), 3001);
    EXPECT_EQ(fails(tlb__xlshreadstringcolforce, {R(h + 1), R(0), R(0), R(0), R(1), R(3)}), 9901);

    const struct {
        double book, n, width;
        int32_t status;
    } cases[] = {{double(h), 1, 3, 0}, {double(h), 1, 0, 1}, {double(h), 0, 3, 1}, {double(h + 1), 1, 3, 8},
                 {double(h), 1, 32767, 8}};
    for (const auto& c : cases) {
        tl_matrix* st = R(-5);
        tl_matrix* r = call(tlb__xlshreadstringcolforceex, {R(c.book), R(0), R(0), R(0), R(c.n), R(c.width), st});
        ASSERT_NE(r, nullptr);
        // The result must stay a text matrix even when it is empty, so the check on its type comes
        // before the one on its rows.
        EXPECT_EQ(r->cu2, TL_STRING);
        EXPECT_EQ(real_at(st, 0), c.status) << c.n << " " << c.width;
        EXPECT_EQ(r->u1, c.status ? 0 : 1);
    }
}

TEST_F(TlXl, NumberFormatsOfARun)
{
    const int32_t h = book();
    xls_write_str(h, 0, 0, 0, "t");
    xls_write_num(h, 0, 1, 0, 2, 1.5);
    xls_write_num(h, 0, 3, 0, 4, 7);
    // The text cell answers -1 without ending the run, and row 1 answers its format 2. Row 2 was
    // never written, so row 3 keeps the filler 0 although its cell has format 4.
    EXPECT_EQ(reals(call(tlb__xlshreadcolovfmt, {R(h), R(0), R(0), R(0), R(4)})),
              (std::vector<double>{-1, 2, 0, 0}))
        << "the run stops at the first cell without a format";
    EXPECT_EQ(fails(tlb__xlshreadcolovfmt, {R(h + 1), R(0), R(0), R(0), R(4)}), 9901);
}

TEST_F(TlXl, ColumnTypesAndDisplayFormats)
{
    const int32_t h = book();
    xls_write_str(h, 0, 0, 0, "a");
    xls_write_str(h, 0, 1, 0, "bbbb");
    xls_write_num(h, 0, 0, 1, 14, 45000);
    xls_write_num(h, 0, 1, 1, 14, 45001);
    // The last argument is an output: the display format replaces "old" in place.
    tl_matrix* fmt = S("old");
    // The result is 1 for a text column, and the format takes the length of the longest text, here
    // the four characters of "bbbb".
    EXPECT_EQ(num(tlb__xlshcoltype, {R(h), R(0), R(0), R(1), R(0), R(0), R(0), fmt}), 1);
    EXPECT_EQ(text_at(fmt, 0), "%4s");
    // A column of dates counts as numeric, result 0, with the display format of number format 14.
    // Turning on the flag before the format argument makes the same column text.
    EXPECT_EQ(num(tlb__xlshcoltype, {R(h), R(0), R(0), R(1), R(1), R(0), R(0), fmt}), 0);
    EXPECT_EQ(text_at(fmt, 0), "%tdnn/dd/CCYY");
    EXPECT_EQ(num(tlb__xlshcoltype, {R(h), R(0), R(0), R(1), R(1), R(0), R(1), fmt}), 1) << "all text";
    EXPECT_EQ(num(tlb__xlshcoltype, {R(h + 1), R(0), R(0), R(1), R(1), R(0), R(0), fmt}), -1);
    // The first row lies after the last one, which is refused like a bad index.
    EXPECT_EQ(fails(tlb__xlshcoltype, {R(h), R(0), R(1), R(0), R(1), R(0), R(0), fmt}), 3001);
    EXPECT_EQ(fails(tlb__xlshcoltype, {R(h), R(0), R(0), R(1), R(1), R(0), R(0), R(0)}), 3254);
}

TEST_F(TlXl, VariableNamesFromARowOfHeadings)
{
    const struct {
        std::vector<const char*> headings;  // null: a date cell
        std::vector<std::string> names;
        double distinct;
    } cases[] = {
        {{"id", "Name", "name", "2nd"}, {"id", "Name", "name", "nd"}, 1},
        {{"x", "x"}, {"x", "B"}, 1},
        {{"D", "q", "x", "x"}, {"A", "B", "C", "D"}, 0},
        {{"v", nullptr}, {"v", "B"}, 1},
    };
    for (const auto& c : cases) {
        // A new book for each case keeps the headings of a longer case out of a shorter one.
        const int32_t h = book();
        for (size_t j = 0; j < c.headings.size(); ++j) {
            if (c.headings[j])
                xls_write_str(h, 0, 0, static_cast<int32_t>(j), c.headings[j]);
            else
                xls_write_num(h, 0, 0, static_cast<int32_t>(j), 14, 45000);
        }
        // The last column is inclusive and counted from zero: four headings give 3.
        const double last = static_cast<double>(c.headings.size() - 1);
        EXPECT_EQ(texts(call(tlb__xlshvarnamesforrow, {R(h), R(0), R(0), R(0), R(last)})), c.names);
        EXPECT_EQ(num(tlb__xlshrowasvars, {R(h), R(0), R(0), R(0), R(last)}), c.distinct);
        xls_book_release(h);
    }
    const int32_t h = book();
    xls_write_str(h, 0, 0, 1, "b");
    EXPECT_EQ(texts(call(tlb__xlshvarnamesforrow, {R(h), R(0), R(0), R(1), R(3)})),
              (std::vector<std::string>{"b", "C", ""}))
        << "one element a requested column: the column after the last used one is taken, the rest are empty";
    // An unknown book raises no error here: there is one empty name for each requested column, and
    // the row does not count as distinct.
    EXPECT_EQ(texts(call(tlb__xlshvarnamesforrow, {R(h + 1), R(0), R(0), R(0), R(1)})),
              (std::vector<std::string>{"", ""}));
    EXPECT_EQ(num(tlb__xlshrowasvars, {R(h + 1), R(0), R(0), R(0), R(1)}), 0);
    EXPECT_EQ(fails(tlb__xlshvarnamesforrow, {R(h), R(0), R(0), R(2), R(1)}), 3001);
    EXPECT_EQ(fails(tlb__xlshrowasvars, {R(h), R(0), R(-1), R(0), R(1)}), 3001);
}
