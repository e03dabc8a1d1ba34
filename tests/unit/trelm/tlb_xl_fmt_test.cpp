// The spreadsheet built-ins of formats and fonts: the setters' statuses,
// the report of a cell's style and the translations between number formats
// and display formats.
#include "trelm/tl_xl_fixture.h"

namespace {

// Looks a label up in a report flattened to label, value, label, value, and gives back the value
// behind it.
std::string report_value(const std::vector<std::string>& rows, const std::string& name)
{
    // Testing k + 1 against the size keeps rows[k + 1] in range for an odd count, and an empty
    // list skips the loop without wrapping below zero.
    for (size_t k = 0; k + 1 < rows.size(); k += 2)
        if (rows[k] == name) return rows[k + 1];
    // The marker carries the label, so a failed comparison shows which row the report lacks.
    return "<no " + name + ">";
}

}  // namespace

// Every setter of a format or font property reports through its status:
// 0 when set, 10 for a position past the list or a handle naming no book.
TEST_F(TlXl, SettersReportRefusalsInTheirStatus)
{
    // The font flag tells which list bounds the position argument: the font count for font
    // setters, the format count for the rest.
    const struct {
        tl_builtin_fn fn;
        bool font;
    } setters[] = {
        {tlb__xlfmtsetnumfmt, false},        {tlb__xlfmtsethalignfmt, false},
        {tlb__xlfmtsetvalignfmt, false},     {tlb__xlfmtsettxtwrapfmt, false},
        {tlb__xlfmtsettxtrotatefmt, false},  {tlb__xlfmtsettxtindentfmt, false},
        {tlb__xlfmtsetshrinktofitfmt, false}, {tlb__xlfmtsetborderdiagonalstylefmt, false},
        {tlb__xlfmtsetborderdiagonalfmt, false}, {tlb__xlfmtsetborderdiagonalcolorfmt, false},
        {tlb__xlfmtsetfillpatternfmt, false}, {tlb__xlfmtsetpatternbgcolorfmt, false},
        {tlb__xlfmtsetpatternfgcolorfmt, false}, {tlb__xlfmtsetlockedfmt, false},
        {tlb__xlfmtsethiddenfmt, false},     {tlb__xlfmtsetfontfmt, false},
        {tlb__xlfmtsetfontsizefmt, true},    {tlb__xlfmtsetfontcolorfmt, true},
        {tlb__xlfmtsetfontitalicfmt, true},  {tlb__xlfmtsetfontstrikeoutfmt, true},
        {tlb__xlfmtsetfontboldfmt, true},    {tlb__xlfmtsetfontscriptfmt, true},
        {tlb__xlfmtsetfontunderlinefmt, true},
    };
    const int32_t h = book();
    xls_format_add(h, -1);
    // The counts are read after the format is added, so count - 1 is the last valid position and
    // count the first refused one.
    const double nfmt = xls_format_count(h), nfont = xls_font_count(h);
    for (size_t i = 0; i < std::size(setters); ++i) {
        const double count = setters[i].font ? nfont : nfmt;
        const struct {
            double book, pos;
            // With four formats, positions 3, 4 and -1 give 0, 10 and 10. The last case takes a
            // valid position but the handle h + 1, which no open book has.
            int32_t status;
        } cases[] = {{double(h), count - 1, 0}, {double(h), count, 10}, {double(h), -1, 10}, {double(h + 1), 0, 10}};
        for (const auto& c : cases) {
            // A fresh -5 matches neither expected status, so a setter that never wrote its status
            // would fail the comparison.
            tl_matrix* st = R(-5);
            // A refusal is not an error: the call must still return a matrix, and the reason is
            // found in the last argument, which the built-in overwrites in place.
            ASSERT_NE(call(setters[i].fn, {R(c.book), R(c.pos), R(0), st}), nullptr) << i;
            EXPECT_EQ(real_at(st, 0), c.status) << "setter " << i << " at " << c.pos;
        }
        // Argument types are checked apart from the status: text where a number belongs, even in
        // the status argument itself, raises 3253.
        EXPECT_EQ(fails(setters[i].fn, {R(h), R(0), R(0), S("st")}), 3253) << i;
        EXPECT_EQ(fails(setters[i].fn, {R(h), S("0"), R(0), R(0)}), 3253) << i;
    }

    tl_matrix* st = R(-5);
    // Here the position is valid and the value is refused: a rotation or an indent of -1 reports
    // the same 10 as a bad position.
    for (tl_builtin_fn fn : {tlb__xlfmtsettxtrotatefmt, tlb__xlfmtsettxtindentfmt}) {
        call(fn, {R(h), R(0), R(-1), st});
        EXPECT_EQ(real_at(st, 0), 10);
    }
    // The value of this setter is itself a position in the font list, so nfont, one past its end,
    // is refused although format 0 exists.
    call(tlb__xlfmtsetfontfmt, {R(h), R(0), R(nfont), st});
    EXPECT_EQ(real_at(st, 0), 10);
    // The border setters take a side before the value, and 4 is the highest side accepted. The
    // expected statuses run 10, 0, 10, so a later one cannot be a leftover of the call before it.
    for (tl_builtin_fn fn : {tlb__xlfmtsetborderfmt, tlb__xlfmtsetbordercolorfmt}) {
        call(fn, {R(h), R(0), R(5), R(1), st});
        EXPECT_EQ(real_at(st, 0), 10);
        call(fn, {R(h), R(0), R(4), R(1), st});
        EXPECT_EQ(real_at(st, 0), 0);
        call(fn, {R(h), R(nfmt), R(0), R(1), st});
        EXPECT_EQ(real_at(st, 0), 10);
    }
    call(tlb__xlfmtsetfontnamefmt, {R(h), R(nfont), S("Serif"), st});
    EXPECT_EQ(real_at(st, 0), 10);
    // A number in place of the font name raises 3254, the counterpart of 3253 for text in place of
    // a number.
    EXPECT_EQ(fails(tlb__xlfmtsetfontnamefmt, {R(h), R(0), R(1), st}), 3254);
}

// Builds one format and one font, attaches them to a cell and follows them back through the single
// getters and the full report.
TEST_F(TlXl, ACellsStyleIsReportedInThirtyTwoRows)
{
    const int32_t h = book();
    tl_matrix* st = R(-5);
    const double f = xls_format_add(h, -1);
    const double font = xls_font_add(h, -1);
    // Side 0 stands for all four sides: this one call makes left, right, top and bottom all report
    // "medium" below.
    call(tlb__xlfmtsetborderfmt, {R(h), R(f), R(0), R(2), st});
    call(tlb__xlfmtsethalignfmt, {R(h), R(f), R(2), st});
    call(tlb__xlfmtsetnumfmt, {R(h), R(f), R(4), st});
    call(tlb__xlfmtsetfontboldfmt, {R(h), R(font), R(1), st});
    call(tlb__xlfmtsetfontnamefmt, {R(h), R(font), S("Mono"), st});
    // The format refers to its font by position. This link is what makes the font's name and
    // boldness show up in the report of a cell that is given the format.
    call(tlb__xlfmtsetfontfmt, {R(h), R(f), R(font), st});
    EXPECT_EQ(real_at(st, 0), 0);
    // The cell is written with format -1 and gets f from the next call, so reading f back proves
    // that the format of an existing cell was replaced.
    xls_write_num(h, 0, 1, 1, -1, 7);
    call(tlb__xlshsetcellfmt, {R(h), R(0), R(1), R(1), R(f), st});
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(num(tlb__xlshgetcellfmt, {R(h), R(0), R(1), R(1)}), f);
    EXPECT_EQ(num(tlb__xlshgetcellfont, {R(h), R(0), R(1), R(1)}), font);
    EXPECT_EQ(num(tlb__xlfmtgetnumfmt, {R(h)}), 4) << "the format set last is current";

    tl_matrix* r = call(tlb__xlshcellfmt, {R(h), R(0), R(1), R(1)});
    ASSERT_NE(r, nullptr);
    // The result has 32 rows of a label and a value. Flattened row by row that makes 64 texts, so
    // rows[62] is the label of the last row.
    ASSERT_EQ(r->u1, 32);
    ASSERT_EQ(r->u2, 2);
    const std::vector<std::string> rows = texts(r);
    EXPECT_EQ(rows[0], "font-name");
    EXPECT_EQ(rows[62], "formula");
    EXPECT_EQ(report_value(rows, "font-name"), "Mono");
    EXPECT_EQ(report_value(rows, "font-bold"), "yes");
    // The codes set above come back as words: number format 4 as "number_sep_d2", alignment 2 as
    // "center".
    EXPECT_EQ(report_value(rows, "numeric format"), "number_sep_d2");
    EXPECT_EQ(report_value(rows, "horizontal alignment"), "center");
    for (const char* side : {"border-left", "border-right", "border-top", "border-bottom"})
        EXPECT_EQ(report_value(rows, side), "medium") << side;
    EXPECT_EQ(report_value(rows, "formula"), "none");

    // The book has just sheet 0. For a sheet on either side of it the report is an empty
    // one-column text matrix, not an error.
    for (double sheet : {1.0, -1.0}) {
        r = call(tlb__xlshcellfmt, {R(h), R(sheet), R(1), R(1)});
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->cu2, TL_STRING);
        EXPECT_EQ(r->u1, 0);
        EXPECT_EQ(r->u2, 1);
    }
    // The single getters answer -1 for a sheet or a book that does not exist.
    EXPECT_EQ(num(tlb__xlshgetcellfmt, {R(h), R(1), R(1), R(1)}), -1);
    EXPECT_EQ(num(tlb__xlshgetcellfont, {R(h + 1), R(0), R(1), R(1)}), -1);
    EXPECT_EQ(num(tlb__xlfmtgetnumfmt, {R(h + 1)}), -1);

    call(tlb__xlshsetcellfmt, {R(h), R(0), R(1), R(1), R(xls_format_count(h)), st});
    EXPECT_EQ(real_at(st, 0), 10);
    call(tlb__xlshsetcellfmt, {R(h), R(1), R(1), R(1), R(f), st});
    EXPECT_EQ(real_at(st, 0), 10);
    // A negative or missing row or column raises 3001 even though a status argument is present,
    // while a bad format or sheet goes into the status as 10.
    EXPECT_EQ(fails(tlb__xlshsetcellfmt, {R(h), R(0), R(-1), R(1), R(f), st}), 3001);
    EXPECT_EQ(fails(tlb__xlshsetcellfmt, {R(h), R(0), R(1), R(MV), R(f), st}), 3001);
}

TEST_F(TlXl, NumberFormatsAndDisplayFormatsTranslate)
{
    // Ids without a translation of their own, such as 200 and -1, fall back to the general
    // "%10.0g".
    const struct {
        double id;
        const char* display;
    } to_display[] = {{14, "%tdnn/dd/CCYY"}, {23, "%10.0g"},       {48, "%10.1e"},      {4, "%14.2fc"},
                      {22, "%tcnn/dd/ccYY_hh:MM"}, {200, "%10.0g"}, {-1, "%10.0g"}};
    for (const auto& c : to_display) EXPECT_EQ(str(tlb__xlgetovformat, {R(c.id)}), c.display) << c.id;

    // This direction is many to one. A date-time format showing just a time of day gives 19, one
    // with a date or with no detail gives 22, and "%tC" is treated like "%tc". Text formats give
    // 1.
    const struct {
        const char* display;
        double id;
    } to_numfmt[] = {{"%14.2fc", 4}, {"%10.0gc", 3},  {"%tcHH:MM", 19}, {"%tc", 22}, {"%td", 14},
                     {"%20s", 1},    {"%tCmm:ss", 19}, {"%tC", 22},     {"%9.2f", 2}, {"%10.2e", 11},
                     {"%tw", 14},    {"%tcDDmonCCYY", 22}};
    for (const auto& c : to_numfmt) EXPECT_EQ(num(tlb__xlgetxlformat, {S(c.display)}), c.id) << c.display;
    EXPECT_EQ(fails(tlb__xlgetxlformat, {R(1)}), 3254);
    // One text is expected: a 1 by 2 text matrix has the right type but the wrong shape, hence
    // 3204 and not 3254.
    EXPECT_EQ(fails(tlb__xlgetxlformat, {SM(1, 2, {"%td", "%tc"})}), 3204);
    EXPECT_EQ(fails(tlb__xlgetovformat, {S("14")}), 3253);
}
