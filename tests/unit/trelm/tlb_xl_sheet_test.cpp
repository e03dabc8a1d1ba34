// The spreadsheet built-ins of sheet structure: names and extents, clearing
// and removing, gridlines, merged blocks and the settings of columns and
// rows.
#include "trelm/tl_xl_fixture.h"

TEST_F(TlXl, ExtentsAndNamesOfASheet)
{
    const int32_t h = book();
    // Cells at row 2, column 1 and at row 4, column 3 bound the used area. The first row and
    // column are inclusive, the last ones lie one past the end: rows 2 to 5, columns 1 to 4.
    xls_write_num(h, 0, 2, 1, -1, 1);
    xls_write_num(h, 0, 4, 3, -1, 2);
    EXPECT_EQ(str(tlb__xlshname, {R(h), R(0)}), "S");
    EXPECT_EQ(num(tlb__xlshfirstrow, {R(h), R(0)}), 2);
    EXPECT_EQ(num(tlb__xlshlastrow, {R(h), R(0)}), 5);
    EXPECT_EQ(num(tlb__xlshfirstcol, {R(h), R(0)}), 1);
    EXPECT_EQ(num(tlb__xlshlastcol, {R(h), R(0)}), 4);
    for (tl_builtin_fn fn : {tlb__xlshfirstrow, tlb__xlshlastrow, tlb__xlshfirstcol, tlb__xlshlastcol,
                             tlb__xlshdisplaygridlines}) {
        EXPECT_EQ(num(fn, {R(h + 1), R(0)}), -1);
        EXPECT_EQ(num(fn, {R(h), R(1)}), -1);
    }
    // The name has no -1 to fall back on as the numeric extents do, so an unknown book raises an
    // error.
    EXPECT_EQ(fails(tlb__xlshname, {R(h + 1), R(0)}), 9901);
    EXPECT_EQ(fails(tlb__xlshname, {R(h), S("0")}), 3253);
}

TEST_F(TlXl, ClearingAndRemovingRowsAndColumns)
{
    const int32_t h = book();
    // Each value spells its place, row * 10 + column, so a value read later tells where its cell
    // came from.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) xls_write_num(h, 0, r, c, -1, r * 10 + c);
    ASSERT_NE(call(tlb__xlshclear, {R(h), R(0), R(0), R(0), R(0), R(0)}), nullptr);
    EXPECT_EQ(xls_cell_type(h, 0, 0, 0), 0);
    EXPECT_EQ(fails(tlb__xlshclear, {R(h), R(0), R(MV), R(0), R(0), R(0)}), 3001);
    EXPECT_EQ(fails(tlb__xlshclear, {R(h), R(0), R(0), R(0), R(0), R(-1)}), 3001);
    EXPECT_EQ(fails(tlb__xlshclear, {R(h + 1), R(0), R(0), R(0), R(0), R(0)}), 9901);

    // The two removals build on each other. Without row 1, the cell at row 1, column 0 holds 20
    // from the old row 2; without column 0, the same place holds 21.
    ASSERT_NE(call(tlb__xlshremoverow, {R(h), R(0), R(1), R(1)}), nullptr);
    double x = 0;
    xls_read_num(h, 0, 1, 0, &x);
    EXPECT_EQ(x, 20) << "the rows below move up";
    ASSERT_NE(call(tlb__xlshremovecol, {R(h), R(0), R(0), R(0)}), nullptr);
    xls_read_num(h, 0, 1, 0, &x);
    EXPECT_EQ(x, 21);
    EXPECT_EQ(fails(tlb__xlshremoverow, {R(h), R(0), R(-1), R(1)}), 3001);
    EXPECT_EQ(fails(tlb__xlshremovecol, {R(h), R(0), R(0), R(MV)}), 3001);
    EXPECT_EQ(fails(tlb__xlshremoverow, {R(h + 1), R(0), R(0), R(1)}), 9901);
}

TEST_F(TlXl, GridlinesAndMergedBlocks)
{
    const int32_t h = book();
    tl_matrix* st = R(-5);
    // A new sheet shows its gridlines, so switching them off is a visible change.
    EXPECT_EQ(num(tlb__xlshdisplaygridlines, {R(h), R(0)}), 1);
    call(tlb__xlshsetdisplaygridlines, {R(h), R(0), R(0), st});
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(num(tlb__xlshdisplaygridlines, {R(h), R(0)}), 0);
    call(tlb__xlshsetdisplaygridlines, {R(h + 1), R(0), R(1), st});
    EXPECT_EQ(real_at(st, 0), 7);

    // A missing row goes into the status as 7, unlike clearing and removing, which raise 3001 for
    // it.
    ASSERT_NE(call(tlb__xlshsetmerge, {R(h), R(0), R(MV), R(2), R(0), R(3), st}), nullptr) << "no error";
    EXPECT_EQ(real_at(st, 0), 7);
    call(tlb__xlshsetmerge, {R(h), R(0), R(1), R(2), R(0), R(3), st});
    EXPECT_EQ(real_at(st, 0), 0);
    // The block of rows 1 to 2 and columns 0 to 3 is found from its last cell, so the query need
    // not name the top left corner.
    EXPECT_EQ(texts(call(tlb__xlshgetmerge, {R(h), R(0), R(2), R(3)})),
              (std::vector<std::string>{"first row", "1", "last row", "2", "first col", "0", "last col", "3"}));
    // A cell outside any block gives zeros, which read the same as a block of the single cell 0,
    // 0. An unknown book gives no rows at all.
    EXPECT_EQ(texts(call(tlb__xlshgetmerge, {R(h), R(0), R(5), R(5)})),
              (std::vector<std::string>{"first row", "0", "last row", "0", "first col", "0", "last col", "0"}));
    tl_matrix* none = call(tlb__xlshgetmerge, {R(h + 1), R(0), R(2), R(3)});
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->u1, 0);
    EXPECT_EQ(none->u2, 1);

    // Row 1, column 1 is inside the block but not its corner, and naming it removes the whole
    // block.
    call(tlb__xlshdeletemerge, {R(h), R(0), R(1), R(1), st});
    EXPECT_EQ(real_at(st, 0), 0);
    // Element 1 is the value of "first row". It was "1" before, so "0" shows that the block is
    // gone.
    EXPECT_EQ(text_at(call(tlb__xlshgetmerge, {R(h), R(0), R(2), R(3)}), 1), "0");
    call(tlb__xlshdeletemerge, {R(h + 1), R(0), R(1), R(1), st});
    EXPECT_EQ(real_at(st, 0), 7);
}

TEST_F(TlXl, ColumnAndRowSettings)
{
    const int32_t h = book();
    tl_matrix* st = R(-5);
    const double count = xls_format_count(h);
    // Both ends of the valid range are tried: -1 and the count, one past the last format. Columns
    // and rows refuse each with 10.
    for (double f : {-1.0, count}) {
        call(tlb__xlshsetcol, {R(h), R(0), R(f), R(0), R(1), R(20), R(0), st});
        EXPECT_EQ(real_at(st, 0), 10) << f;
        call(tlb__xlshsetrow, {R(h), R(0), R(f), R(0), R(30), R(0), st});
        EXPECT_EQ(real_at(st, 0), 10) << f;
    }
    EXPECT_NE(num(tlb__xlshcolwidth, {R(h), R(0), R(1), st}), 20) << "a refused setting changes nothing";
    const double f = xls_format_add(h, -1);
    // Number format 3 serves as a marker by which f is recognised when it becomes the current
    // format.
    xls_fmt_set_numfmt(h, static_cast<int32_t>(f), 3);
    call(tlb__xlshsetcol, {R(h), R(0), R(f), R(0), R(1), R(20.5), R(0), st});
    EXPECT_EQ(real_at(st, 0), 0);
    // Column 1 is the last of the range 0 to 1, so its width shows that the range is inclusive,
    // and the half in 20.5 that widths are not rounded.
    EXPECT_EQ(num(tlb__xlshcolwidth, {R(h), R(0), R(1), st}), 20.5);
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(xls_fmt_current_numfmt(h), 3) << "the column's format becomes current";
    // Setting the column left f current. Without selecting another format first, the comparison
    // after the row setting could not tell whether the row had selected f.
    xls_format_select(h, 0);
    const int32_t before = xls_fmt_current_numfmt(h);
    call(tlb__xlshsetrow, {R(h), R(0), R(f), R(2), R(30.25), R(0), st});
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(num(tlb__xlshrowheight, {R(h), R(0), R(2), st}), 30.25);
    EXPECT_EQ(xls_fmt_current_numfmt(h), before) << "a row's format does not become current";

    // The getters report failure twice, by the result -1 and by status 10, for an unknown book as
    // well as for a sheet that does not exist.
    EXPECT_EQ(num(tlb__xlshcolwidth, {R(h + 1), R(0), R(1), st}), -1);
    EXPECT_EQ(real_at(st, 0), 10);
    EXPECT_EQ(num(tlb__xlshrowheight, {R(h), R(3), R(1), st}), -1);
    EXPECT_EQ(real_at(st, 0), 10);
}
