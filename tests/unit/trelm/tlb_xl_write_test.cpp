// The spreadsheet built-ins that write cells: numbers with their missing
// values, dates as serials in both systems and as texts, strings, formulas
// and the reporting forms.
#include <cmath>

#include "trelm/tl_xl_fixture.h"

namespace {

// Reads from sheet 0 and ignores the read's status. Since x starts as missing, a read that stores
// nothing shows up as a missing value.
double cell_num(int32_t h, int32_t row, int32_t col)
{
    double x = MV;
    xls_read_num(h, 0, row, col, &x);
    return x;
}

// The marker keeps a failed read apart from a cell that holds an empty text.
std::string cell_str(int32_t h, int32_t row, int32_t col)
{
    std::string text;
    if (xls_read_str(h, 0, row, col, &text)) return "<none>";
    return text;
}

// The number format is read from the book's current format, so the cell's own format must be
// selected first. That selection stays in force in the book after the call. A negative format
// position gives -1.
int32_t cell_numfmt(int32_t h, int32_t row, int32_t col)
{
    const int32_t f = xls_cell_format_pos(h, 0, row, col);
    if (f < 0) return -1;
    xls_format_select(h, f);
    return xls_fmt_current_numfmt(h);
}

}  // namespace

TEST_F(TlXl, NumberColumnsWriteMissingValuesByMode)
{
    const int32_t h = book();
    tl_matrix* v = RM(3, 1, {1, MV, 3});
    // After the values come the number format, the missing mode, the text for mode 1 and the
    // number for mode 2. The text and the number are passed in every mode, so the cells also show
    // that the mode picks between them.
    for (int col = 0; col < 3; ++col)
        ASSERT_NE(call(tlb__xlshwritenumcol, {R(h), R(0), R(0), R(col), v, R(2), R(col), S("NA"), R(-99)}), nullptr);

    // Column j was written under missing mode j.
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(cell_num(h, 0, col), 1);
        EXPECT_EQ(cell_num(h, 2, col), 3);
        EXPECT_EQ(cell_numfmt(h, 0, col), 2);
        EXPECT_EQ(cell_numfmt(h, 2, col), 2);
    }
    EXPECT_EQ(xls_cell_type(h, 0, 1, 0), 4) << "mode 0: a blank with the number format";
    EXPECT_EQ(cell_numfmt(h, 1, 0), 2);
    EXPECT_EQ(xls_cell_type(h, 0, 1, 1), 2) << "mode 1: the missing text";
    EXPECT_EQ(cell_str(h, 1, 1), "NA");
    EXPECT_EQ(cell_num(h, 1, 2), -99) << "mode 2: the missing value, general format";
    EXPECT_EQ(cell_numfmt(h, 1, 2), 0);

    // .a counts as missing too.
    ASSERT_NE(call(tlb__xlshwritenumcol, {R(h), R(0), R(5), R(0), RM(1, 1, {MV + 1}), R(2), R(1), S("NA"), R(0)}),
              nullptr);
    EXPECT_EQ(cell_str(h, 5, 0), "NA");
}

TEST_F(TlXl, MatricesGoRowByRowAndBlanksGetTheGeneralFormat)
{
    const int32_t h = book();
    // The block starts at row 1, column 1, so the 2 lands in row 1, column 2 and the missing value
    // in row 2, column 1.
    ASSERT_NE(call(tlb__xlshwritenummat, {R(h), R(0), R(1), R(1), RM(2, 2, {1, 2, MV, 4}), R(4), R(0), S(""), R(0)}),
              nullptr);
    EXPECT_EQ(cell_num(h, 1, 2), 2);
    EXPECT_EQ(cell_num(h, 2, 2), 4);
    EXPECT_EQ(cell_numfmt(h, 1, 1), 4);
    EXPECT_EQ(xls_cell_type(h, 0, 2, 1), 4);
    // This differs from the column writer, whose mode 0 blank keeps the number format it was
    // given.
    EXPECT_EQ(cell_numfmt(h, 2, 1), 0);

    ASSERT_NE(call(tlb__xlshwritestrmat, {R(h), R(0), R(5), R(0), SM(2, 2, {"a", "b", "c", "d"})}), nullptr);
    EXPECT_EQ(cell_str(h, 5, 1), "b");
    EXPECT_EQ(cell_str(h, 6, 0), "c");
    ASSERT_NE(call(tlb__xlshwritestr, {R(h), R(0), R(9), R(9), S("z")}), nullptr);
    EXPECT_EQ(cell_str(h, 9, 9), "z");
    // A matrix without columns is refused, and so is one without rows in the next check.
    EXPECT_EQ(fails(tlb__xlshwritestrmat, {R(h), R(0), R(0), R(0), SM(1, 0, {})}), 3001);
    EXPECT_EQ(fails(tlb__xlshwritenummat, {R(h), R(0), R(0), R(0), RM(0, 2, {}), R(0), R(0), S(""), R(0)}), 3001);
}

TEST_F(TlXl, SingleNumbersWithAndWithoutAFormat)
{
    const int32_t h = book();
    ASSERT_NE(call(tlb__xlshwritenum, {R(h), R(0), R(0), R(0), R(5)}), nullptr);
    EXPECT_EQ(cell_num(h, 0, 0), 5);
    // The sixth argument is optional and names the number format.
    ASSERT_NE(call(tlb__xlshwritenum, {R(h), R(0), R(1), R(0), R(5), R(3)}), nullptr);
    EXPECT_EQ(cell_numfmt(h, 1, 0), 3);
    EXPECT_EQ(cell_numfmt(h, 0, 0), 0) << "five arguments: no format of its own";
    // An unusable format gives the same 9901 as an unknown book, while a negative row gives 3001.
    EXPECT_EQ(fails(tlb__xlshwritenum, {R(h), R(0), R(2), R(0), R(5), R(200)}), 9901);
    EXPECT_EQ(fails(tlb__xlshwritenum, {R(h), R(0), R(-1), R(0), R(5)}), 3001);
    EXPECT_EQ(fails(tlb__xlshwritenum, {R(h + 1), R(0), R(0), R(0), R(5)}), 9901);
}

TEST_F(TlXl, DateColumnsWriteSerials)
{
    const int32_t h = book();
    // Day 0 is serial 21916. The 1900 system counts a 29 February 1900 that never existed, so days
    // -21856 and -21855 become 59 and 61, and 60 is skipped. The %tc value is 23084.5 days of
    // 86400000 ms, hence 45000.5. Quarter 1 begins 91 days into 1960, and an empty format counts
    // days.
    const struct {
        tl_builtin_fn fn;
        // With -1, the plain writer takes the value as milliseconds even under %td: 86400000 is
        // one day, hence 21917. The ex form reads its 1 as a day and reaches the same serial.
        double numfmt;
        const char* format;
        double value, serial;
    } cases[] = {
        {tlb__xlshwritedatecol, 14, "%td", 0, 21916},
        {tlb__xlshwritedatecol, 14, "%td", -21856, 59},
        {tlb__xlshwritedatecol, 14, "%td", -21855, 61},
        {tlb__xlshwritedatecol, 14, "%td", 23084, 45000},
        {tlb__xlshwritedatecol, 22, "%tc", 1994500800000, 45000.5},
        {tlb__xlshwritedatecol, 14, "%tm", 0, 21916},
        {tlb__xlshwritedatecol, 14, "%tq", 1, 21916 + 91},
        {tlb__xlshwritedatecol, 14, "", 5, 21921},
        {tlb__xlshwritedatecol, -1, "%td", 86400000, 21917},
        {tlb__xlshwritedatecolex, -1, "%td", 1, 21917},
    };
    int32_t row = 0;
    for (const auto& c : cases) {
        std::vector<tl_matrix*> args = {R(h),         R(0), R(row),      R(0), RM(1, 1, {c.value}), R(c.numfmt),
                                        R(0),         S(c.format), R(0), S(""), R(0)};
        // The ex form takes a twelfth argument, which receives its status.
        if (c.fn == tlb__xlshwritedatecolex) args.push_back(R(-5));
        while (tl_stk.top > tl_stk.base) tl_pop();
        tl_errcode = 0;
        for (tl_matrix* a : args) tl_push(a);
        // The function is called directly with its argument count, because that count differs
        // between the two forms. The stack was emptied before the pushes, so it holds just these
        // arguments.
        c.fn(static_cast<int32_t>(args.size()));
        ASSERT_EQ(tl_errcode, 0);
        EXPECT_EQ(cell_num(h, row, 0), c.serial) << c.format << " " << c.value;
        ++row;
    }

    // The 1904 system puts serials 1462 lower, so day 0 becomes 21916 - 1462 = 20454.
    xls_book(h)->set_date_1904(true);
    ASSERT_NE(call(tlb__xlshwritedatecol,
                   {R(h), R(0), R(0), R(1), RM(1, 1, {0}), R(14), R(0), S("%td"), R(0), S(""), R(0)}),
              nullptr);
    EXPECT_EQ(cell_num(h, 0, 1), 20454);
}

TEST_F(TlXl, DateColumnsAsTextsAndTheirMissingValues)
{
    const int32_t h = book();
    // The 1 after the number format asks for texts. The last three arguments are the missing mode,
    // the missing text and the missing value, here day 0.
    ASSERT_NE(call(tlb__xlshwritedatecol, {R(h), R(0), R(0), R(0), RM(3, 1, {0, -21856, MV}), R(14), R(1), S("%td"),
                                           R(2), S("NA"), R(0)}),
              nullptr);
    EXPECT_EQ(cell_str(h, 0, 0), "01jan1960");
    EXPECT_EQ(cell_str(h, 1, 0), "28feb1900");
    EXPECT_EQ(cell_str(h, 2, 0), "01jan1960") << "mode 2 as text: the missing value rendered";

    ASSERT_NE(call(tlb__xlshwritedatecol, {R(h), R(0), R(0), R(1), RM(3, 1, {MV, MV, MV}), R(14), R(0), S("%td"),
                                           R(2), S("NA"), R(1)}),
              nullptr);
    EXPECT_EQ(cell_num(h, 0, 1), 21917);
    EXPECT_EQ(cell_numfmt(h, 0, 1), 14);
    ASSERT_NE(call(tlb__xlshwritedatecol, {R(h), R(0), R(0), R(2), RM(1, 1, {MV}), R(14), R(0), S("%td"), R(1),
                                           S("NA"), R(1)}),
              nullptr);
    EXPECT_EQ(cell_str(h, 0, 2), "NA");
    ASSERT_NE(call(tlb__xlshwritedatecol, {R(h), R(0), R(0), R(3), RM(1, 1, {MV}), R(14), R(0), S("%td"), R(0),
                                           S("NA"), R(1)}),
              nullptr);
    // Mode 0 leaves a blank even though a text and a value were both supplied.
    EXPECT_EQ(xls_cell_type(h, 0, 0, 3), 4);
}

// Dates written, saved and loaded again read back as they went in.
TEST_F(TlXl, DatesWrittenReadBackAfterSaving)
{
    const int32_t h = book();
    ASSERT_NE(call(tlb__xlshwritedatecol, {R(h), R(0), R(0), R(0), RM(2, 1, {0, -21856}), R(14), R(0), S("%td"),
                                           R(0), S(""), R(0)}),
              nullptr);
    const int32_t h2 = reload(h, "dates.xlsx");
    // The two days lie on either side of the skipped serial 60, so the reader has to undo
    // different offsets: 21916 - 21916 is 0, but 59 - 21915 is -21856.
    EXPECT_EQ(reals(call(tlb__xlshreadcolasdate, {R(h2), R(0), R(0), R(0), R(2)})), (std::vector<double>{0, -21856}));
}

TEST_F(TlXl, ColumnWritersCheckTheirVector)
{
    const int32_t h = book();
    // A row vector is not turned into a column; it is refused with 3203, while an empty column
    // gives 3001.
    EXPECT_EQ(fails(tlb__xlshwritestrcol, {R(h), R(0), R(0), R(0), SM(1, 3, {"a", "b", "c"})}), 3203);
    EXPECT_EQ(fails(tlb__xlshwritestrcol, {R(h), R(0), R(0), R(0), SM(0, 1, {})}), 3001);
    EXPECT_EQ(fails(tlb__xlshwritestrcol, {R(h), R(0), R(0), R(0), RM(1, 1, {1})}), 3254);
    EXPECT_EQ(fails(tlb__xlshwritestrcol, {R(h + 1), R(0), R(0), R(0), SM(1, 1, {"a"})}), 9901);
    EXPECT_EQ(fails(tlb__xlshwritenumcol, {R(h), R(0), R(0), R(0), RM(1, 3, {}), R(0), R(0), S(""), R(0)}), 3203);
    EXPECT_EQ(fails(tlb__xlshwritenumcol, {R(h), R(0), R(0), R(-2), RM(1, 1, {}), R(0), R(0), S(""), R(0)}), 3001);
    EXPECT_EQ(fails(tlb__xlshwritedatecol,
                    {R(h), R(0), R(0), R(0), RM(0, 1, {}), R(14), R(0), S("%td"), R(0), S(""), R(0)}),
              3001);

    ASSERT_NE(call(tlb__xlshwritestrcol, {R(h), R(0), R(2), R(0), SM(2, 1, {"a", "b"})}), nullptr);
    EXPECT_EQ(cell_str(h, 3, 0), "b");

    // The ex form turns these failures into a status and the call itself succeeds: 1 for a bad
    // vector, 5 for an unknown book, 0 when the text was written.
    const struct {
        double book;
        tl_matrix* texts;
        int32_t status;
    } cases[] = {{double(h), SM(1, 3, {"a", "b", "c"}), 1},
                 {double(h), SM(0, 1, {}), 1},
                 {double(h + 1), SM(1, 1, {"a"}), 5},
                 {double(h), SM(1, 1, {"a"}), 0}};
    for (const auto& c : cases) {
        // The status is written into the caller's own matrix, so it is read back through st after
        // the call. Starting from -5 makes an untouched status stand out.
        tl_matrix* st = R(-5);
        ASSERT_NE(call(tlb__xlshwritestrcolex, {R(c.book), R(0), R(0), R(0), c.texts, st}), nullptr);
        EXPECT_EQ(real_at(st, 0), c.status);
    }
    tl_matrix* st = R(-5);
    ASSERT_NE(call(tlb__xlshwritenumcolex, {R(h + 1), R(0), R(0), R(0), RM(1, 1, {1}), R(0), R(0), S(""), R(0), st}),
              nullptr);
    // The number writer reports an unknown book as 9, where the string writer reports 5.
    EXPECT_EQ(real_at(st, 0), 9);
    // The same st is passed again, so its 9 must be overwritten by 1.
    ASSERT_NE(call(tlb__xlshwritenumcolex, {R(h), R(0), R(0), R(0), RM(1, 2, {1, 2}), R(0), R(0), S(""), R(0), st}),
              nullptr);
    EXPECT_EQ(real_at(st, 0), 1);

    // A status that is not a real scalar: the arguments go, an empty result
    // comes, and 9901 is raised.
    EXPECT_EQ(fails(tlb__xlshwritenumcolex,
                    {R(h), R(0), R(0), R(0), RM(1, 1, {1}), R(0), R(0), S(""), R(0), S("st")}),
              9901);
    EXPECT_EQ(tl_stk.top - tl_stk.base, 1);
    EXPECT_EQ(static_cast<tl_matrix*>(*tl_stk.top)->u1, 0);
}

TEST_F(TlXl, FormulasAndPicturesReportThroughTheirStatus)
{
    const int32_t h = book();
    tl_matrix* st = R(-5);
    // The third argument is the cell format, and -1 is refused through the status rather than as a
    // raised error.
    ASSERT_NE(call(tlb__xlshwriteformula, {R(h), R(0), R(-1), R(0), R(0), S("SUM(B1:B2)"), st}), nullptr);
    EXPECT_EQ(real_at(st, 0), 10);
    EXPECT_EQ(xls_cell_type(h, 0, 0, 0), 0) << "nothing is written";
    // A formula needs a format that exists in the book, so one is added before the call that must
    // succeed.
    const double fmt = xls_format_add(h, -1);
    ASSERT_NE(call(tlb__xlshwriteformula, {R(h), R(0), R(fmt), R(0), R(0), S("SUM(B1:B2)"), st}), nullptr);
    EXPECT_EQ(real_at(st, 0), 0);
    ASSERT_NE(call(tlb__xlshwriteformula, {R(h), R(0), R(fmt), R(-1), R(0), S("1"), st}), nullptr);
    EXPECT_EQ(real_at(st, 0), 10) << "the index reaches the layer, which refuses it";

    ASSERT_NE(call(tlb__xlshsetpicture, {R(h + 1), R(0), R(0), R(0), R(0), R(1.5), st}), nullptr);
    EXPECT_EQ(real_at(st, 0), 9);
    // A negative index is raised as 3001 here, whereas the formula writer puts 10 in its status.
    // Only the unknown book above goes through the picture's status.
    EXPECT_EQ(fails(tlb__xlshsetpicture, {R(h), R(0), R(-1), R(0), R(0), R(1), st}), 3001);
    // A status of the wrong kind gives 3253, not the 9901 of the column writers.
    EXPECT_EQ(fails(tlb__xlshsetpicture, {R(h), R(0), R(0), R(0), R(0), R(1), S("st")}), 3253);
}
