// The spreadsheet built-ins of books, sheets, formats, fonts, dates and
// pictures: slots, loading under the size limit, the reporting forms and
// the argument checks.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "core/settings.h"
#include "support/setting_guard.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/tl_xl_fixture.h"

namespace {

// A file of n bytes of zeros (sparse: no blocks are written).
void make_sized_file(const std::string& p, int64_t n)
{
    // O_TRUNC cuts a file left under the same name back to nothing before ftruncate stretches it,
    // so no bytes of an earlier, differently sized file survive. A test can therefore use one path
    // for several sizes in turn.
    const int fd = open(p.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    // A failed ASSERT in a helper leaves the helper alone; the test that called it runs on.
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, n), 0);
    close(fd);
}

}  // namespace

TEST_F(TlXl, FiftyBooksThenCreationFailsUntilOneIsReleased)
{
    // Each creation returns the lowest free slot, so the handles come out as 0, 1, 2 and so on.
    // The alternating kinds put kind 0 in even slots and kind 1 in odd ones, which the queries of
    // 6 and 7 below rely on.
    for (int i = 0; i < XLS_BOOK_SLOTS; ++i) ASSERT_EQ(num(tlb__xlbkcreate, {R(i % 2)}), i);
    EXPECT_EQ(fails(tlb__xlbkcreate, {R(1)}), 9901);
    // The status starts at -5, a value no check here expects, so a built-in that left it unwritten
    // would fail the next comparison.
    tl_matrix* st = R(-5);
    EXPECT_EQ(num(tlb__xlbkcreateex, {R(1), st}), -1);
    EXPECT_EQ(real_at(st, 0), 2);
    EXPECT_EQ(num(tlb__xlbktypequery, {R(6)}), 0);
    EXPECT_EQ(num(tlb__xlbktypequery, {R(7)}), 1);

    // Slot 7 held a book of kind 1 and becomes the one free slot. The next creation has to return
    // 7, and its type must change from 1 to 0, which shows that nothing of the released book's
    // kind is kept.
    num(tlb__xlbkrelease, {R(7)});
    EXPECT_EQ(num(tlb__xlbktypequery, {R(7)}), -1);
    EXPECT_EQ(num(tlb__xlbkcreateex, {R(0), st}), 7);
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(num(tlb__xlbktypequery, {R(7)}), 0) << "kind 0 makes an .xls book";
}

TEST_F(TlXl, ReleaseAndSheetCountOfHandlesThatNameNoBook)
{
    const int32_t h = book();
    ASSERT_EQ(num(tlb__xlbksheetcount, {R(h)}), 1);
    num(tlb__xlbkrelease, {R(h)});
    // Releasing takes handles from 0 to 50 without complaint, whether or not a book is there; 51
    // and -1 raise 9901. The Ex form makes the same distinction in its status: 1 for 51, 0 for the
    // free slot.
    EXPECT_NE(call(tlb__xlbkrelease, {R(h)}), nullptr) << "a free slot releases quietly";
    EXPECT_NE(call(tlb__xlbkrelease, {R(50)}), nullptr);
    EXPECT_EQ(fails(tlb__xlbkrelease, {R(51)}), 9901);
    EXPECT_EQ(fails(tlb__xlbkrelease, {R(-1)}), 9901);
    tl_matrix* st = R(-5);
    call(tlb__xlbkreleaseex, {R(51), st});
    EXPECT_EQ(real_at(st, 0), 1);
    call(tlb__xlbkreleaseex, {R(h), st});
    EXPECT_EQ(real_at(st, 0), 0);

    // The plain count has two failure values: -1 for a handle in range that names no book (50
    // included) and -2 for one out of range or missing. The Ex form folds both into a count of 0
    // with status 5.
    const struct {
        double handle, count;
    } cases[] = {{double(h), -1}, {50, -1}, {51, -2}, {-1, -2}, {MV, -2}};
    for (const auto& c : cases) {
        EXPECT_EQ(num(tlb__xlbksheetcount, {R(c.handle)}), c.count) << c.handle;
        // A fresh status for each case, or the 5 written by the case before would pass for this
        // one's.
        st = R(-5);
        EXPECT_EQ(num(tlb__xlbksheetcountex, {R(c.handle), st}), 0) << c.handle;
        EXPECT_EQ(real_at(st, 0), 5) << c.handle;
    }
}

TEST_F(TlXl, SavedBookLoadsBackWithItsSheets)
{
    const int32_t h = book();
    // Sheets are numbered from 0 and book() has already made "S", so the second one gets index 1.
    ASSERT_EQ(num(tlb__xlbkaddsheet, {R(h), S("two")}), 1);
    const std::string p = path("b.xlsx");
    ASSERT_NE(call(tlb__xlbksave, {R(h), S(p)}), nullptr);
    const double h2 = num(tlb__xlbkload, {R(1), S(p)});
    ASSERT_GE(h2, 0);
    EXPECT_EQ(texts(call(tlb__xlbksheetlist, {R(h2)})), (std::vector<std::string>{"S", "two"}));
    EXPECT_EQ(num(tlb__xlbktypequery, {R(h2)}), 1);
    EXPECT_EQ(num(tlb__xlbkis1904, {R(h2)}), 0);
    // A handle without a book also answers 0, so this result alone does not prove that a book
    // exists.
    EXPECT_EQ(num(tlb__xlbkis1904, {R(49)}), 0);

    tl_matrix* st = R(-5);
    EXPECT_EQ(num(tlb__xlbkloadex, {R(1), S(path("none.xlsx")), st}), -1);
    EXPECT_EQ(real_at(st, 0), 5);
    EXPECT_EQ(fails(tlb__xlbkload, {R(1), S(path("none.xlsx"))}), 9901);
    // Slots are filled from the lowest, so the one after h2 is where both failed loads would have
    // put their book.
    EXPECT_FALSE(xls_book_valid(static_cast<int32_t>(h2) + 1)) << "a failed load leaves no slot taken";
}

TEST_F(TlXl, SavingAnXlsBookFails)
{
    const int32_t h = xls_book_create(0);
    xls_sheet_add(h, "S");
    EXPECT_EQ(fails(tlb__xlbksave, {R(h), S(path("b.xls"))}), 9901);
    tl_matrix* st = R(-5);
    call(tlb__xlbksaveex, {R(h), S(path("b.xls")), st});
    EXPECT_EQ(real_at(st, 0), 3);
    // Status 1 is for an argument of the wrong type, here a number as the file name. Status 3
    // covers a save that did not happen, be it an .xls book or a handle without a book.
    call(tlb__xlbksaveex, {R(h), R(1), st});
    EXPECT_EQ(real_at(st, 0), 1);
    call(tlb__xlbksaveex, {R(40), S(path("c.xlsx")), st});
    EXPECT_EQ(real_at(st, 0), 3) << "no book";
    EXPECT_NE(access(path("b.xls").c_str(), F_OK), 0);
}

// The limit is 40 MiB: one byte more is refused before loading unless the
// large-workbook setting is on; sizes are 64-bit, so a file of 4 GiB and a
// byte is not taken for one of a byte. .xls files are never measured.
TEST_F(TlXl, XlsxFilesOverFortyMegabytesAreRefused)
{
    setting_guard<uint8_t> large(set_excelxlsxlargefile, 0);
    const struct {
        // 41943040 is 40 * 1024 * 1024, the largest size let through. Its 9901 means that the size
        // check passed and the load then failed, as zeros are no workbook; 3612 is the refusal by
        // size. The cast to int64_t comes before the shift because shifting a 32-bit 1 by 32 is
        // undefined.
        int64_t bytes;
        int32_t code_xlsx;
    } cases[] = {{41943040, 9901}, {41943041, 3612}, {(int64_t(1) << 32) + 1, 3612}};
    for (const auto& c : cases) {
        const std::string p = path("big.xlsx");
        make_sized_file(p, c.bytes);
        EXPECT_EQ(fails(tlb__xlbkload, {R(1), S(p)}), c.code_xlsx) << c.bytes;
        EXPECT_EQ(fails(tlb__xlbkload, {R(0), S(p)}), 9901) << c.bytes;
        tl_matrix* st = R(-5);
        EXPECT_EQ(num(tlb__xlbkloadex, {R(1), S(p), st}), -1);
        EXPECT_EQ(real_at(st, 0), c.code_xlsx == 3612 ? 4 : 5) << c.bytes;
        // No other book is open in this test, so slot 0 is the one that each of the three loads
        // above would have kept.
        EXPECT_FALSE(xls_book_valid(0)) << "the slot is released again";
    }
    // big.xlsx is still the last case's file of 4 GiB and a byte. The code moves from 3612 to 9901
    // by the setting alone.
    set_excelxlsxlargefile = 1;
    EXPECT_EQ(fails(tlb__xlbkload, {R(1), S(path("big.xlsx"))}), 9901) << "measured no more; the load itself fails";
}

// Names of 1 to 1,024 bytes are texts the built-ins take; a workbook holds
// names of at most 31 characters as spreadsheet programs count them (UTF-16
// units), and a longer one is refused before the book changes.
TEST_F(TlXl, SheetNamesMustHoldOneTo1024Bytes)
{
    const int32_t h = book();
    tl_first_errcode = 0;
    // 1,024 bytes pass the argument check but are too long for a workbook, so the refusal comes
    // later: its message is already shown, fails() gives TL_ERR_SHOWN, and 9901 is found in
    // tl_first_errcode. At 1,025 bytes or none the argument check itself raises 3602.
    EXPECT_EQ(fails(tlb__xlbkaddsheet, {R(h), S(std::string(1024, 'n'))}), TL_ERR_SHOWN);
    EXPECT_EQ(tl_first_errcode, 9901);
    // Index 1 directly after book()'s own sheet shows that the refused name before it added
    // nothing.
    EXPECT_EQ(num(tlb__xlbkaddsheet, {R(h), S(std::string(31, 'n'))}), 1);
    EXPECT_EQ(fails(tlb__xlbkaddsheet, {R(h), S(std::string(1025, 'n'))}), 3602);
    EXPECT_EQ(fails(tlb__xlbkaddsheet, {R(h), S("")}), 3602);
    EXPECT_EQ(fails(tlb__xlbkaddsheet, {R(h + 1), S("x")}), 9901);
    tl_matrix* st = R(-5);
    // Status 1 stands for a name outside 1 to 1,024 bytes. Status 7 is shared by a name the
    // workbook cannot hold and a handle without a book.
    EXPECT_EQ(num(tlb__xlbkaddsheetex, {R(h), S(std::string(1025, 'n')), st}), -1);
    EXPECT_EQ(real_at(st, 0), 1);
    EXPECT_EQ(num(tlb__xlbkaddsheetex, {R(h), S(std::string(1024, 'n')), st}), -1);
    EXPECT_EQ(real_at(st, 0), 7);
    EXPECT_EQ(num(tlb__xlbkaddsheetex, {R(h), S(""), st}), -1);
    EXPECT_EQ(real_at(st, 0), 1);
    EXPECT_EQ(num(tlb__xlbkaddsheetex, {R(h + 1), S("x"), st}), -1);
    EXPECT_EQ(real_at(st, 0), 7);
    EXPECT_EQ(num(tlb__xlbkaddsheetex, {R(h), S("x"), st}), 2);
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(num(tlb__xlbksheetcount, {R(h)}), 3);
}

// Names longer than a workbook holds, not UTF-8, or naming a sheet the
// book has but for letter case, are refused in both forms, saying why.
TEST_F(TlXl, SheetNamesAWorkbookCannotHoldAreRefused)
{
    auto times = [](const char* s, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += s;
        return t;
    };
    // One character each of two, three and four bytes in UTF-8. The first two take one UTF-16 unit
    // and the face takes two, so 15 faces and an "a" make 31 units and fit, while 16 faces make 32
    // and do not.
    const std::string e = "\xc3\xa9", ring = "\xe2\x97\x8b", face = "\xf0\x9f\x98\x80";
    // The order of the rows matters: the names refused for letter case clash with names that
    // earlier rows added. The split literals, as in "a\xff" "b", end the hex escape, which would
    // otherwise take the b as another digit.
    const struct {
        std::string name;
        bool fits;
    } cases[] = {
        {std::string(31, 'a'), true},
        {std::string(32, 'a'), false},
        {times(e.c_str(), 31), true},        // 62 bytes, 31 characters
        {times(e.c_str(), 32), false},
        {times(ring.c_str(), 31), true},     // 93 bytes
        {times(face.c_str(), 15) + "a", true},  // each face counts two
        {times(face.c_str(), 16), false},
        {"a\xff" "b", false},                // bytes that are no UTF-8
        {"a\xc0" "b", false},
        {"c\xe9" "d", false},                // Latin-1, not UTF-8
        {"a\xe2\x97", false},               // a character cut short
        {std::string(31, 'A'), false},      // the first name, but for case
        {times("\xc3\x89", 31), false},      // the third, but for case
        {"Data", true},
        {"data", false},
    };
    const int32_t h = book();
    // The running count is also the index of the next sheet. With one sheet in the book, the first
    // name that fits must return 1, and the count then goes to 2.
    int32_t sheets = num(tlb__xlbksheetcount, {R(h)});
    for (const auto& c : cases) {
        // The check has to run before the name is added; afterwards the name would clash with
        // itself.
        EXPECT_EQ(xls_sheet_name_check(h, c.name.c_str()) == XLS_NAME_OK, c.fits) << c.name;
        if (c.fits) {
            EXPECT_EQ(num(tlb__xlbkaddsheet, {R(h), S(c.name)}), sheets++) << c.name;
            continue;
        }
        // The message, which says why, is shown at once.
        tl_first_errcode = 0;
        EXPECT_EQ(fails(tlb__xlbkaddsheet, {R(h), S(c.name)}), TL_ERR_SHOWN) << c.name;
        EXPECT_EQ(tl_first_errcode, 9901) << c.name;
        tl_matrix* st = R(-5);
        EXPECT_EQ(num(tlb__xlbkaddsheetex, {R(h), S(c.name), st}), -1) << c.name;
        EXPECT_EQ(real_at(st, 0), 7);
        EXPECT_EQ(num(tlb__xlbksheetcount, {R(h)}), sheets) << "a refused name adds no sheet";
    }
}

TEST_F(TlXl, DeletingASheetMovesTheLaterOnesDown)
{
    // Created directly rather than by book(), so there is no sheet "S" and a, b and c get the
    // indexes 0, 1 and 2.
    const int32_t h = xls_book_create(1);
    for (const char* n : {"a", "b", "c"}) num(tlb__xlbkaddsheet, {R(h), S(n)});
    tl_matrix* st = R(-5);
    call(tlb__xlbkdeletesheet, {R(h), R(0), st});
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(texts(call(tlb__xlbksheetlist, {R(h)})), (std::vector<std::string>{"b", "c"}));
    // Deleting sheet 0 must leave some sheet active; which one is left open here. A handle without
    // a book gives -1 below.
    EXPECT_GE(num(tlb__xlbkgetactivesheet, {R(h)}), 0);
    call(tlb__xlbkdeletesheet, {R(h), R(5), st});
    EXPECT_EQ(real_at(st, 0), 7);
    call(tlb__xlbkdeletesheet, {R(h + 1), R(0), st});
    EXPECT_EQ(real_at(st, 0), 7);
    EXPECT_EQ(num(tlb__xlbkgetactivesheet, {R(h + 1)}), -1);

    // Without a book the list is still a value, a string matrix of 0 rows and 1 column, so callers
    // can loop over it. The Ex form adds status 5.
    tl_matrix* list = call(tlb__xlbksheetlistex, {R(h + 1), st});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cu2, TL_STRING);
    EXPECT_EQ(list->u1, 0);
    EXPECT_EQ(list->u2, 1);
    EXPECT_EQ(real_at(st, 0), 5);
    list = call(tlb__xlbksheetlist, {R(h + 1)});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->u1, 0);
}

TEST_F(TlXl, DatePackTakesARowOrAColumnOfSeven)
{
    const int32_t h = book();
    // 15 March 2023 is day 45000 of the 1900 date system and 12 hours are half a day, giving
    // 45000.5. Halves are exact in a double, so the comparison needs no tolerance.
    const double row = num(tlb__xlbkdatepack, {R(h), RM(1, 7, {2023, 3, 15, 12, 0, 0, 0})});
    EXPECT_EQ(row, 45000.5);
    EXPECT_EQ(num(tlb__xlbkdatepack, {R(h), RM(7, 1, {2023, 3, 15, 12, 0, 0, 0})}), row);
    // The codes tell the faults apart: 3200 for a vector of the wrong length, 3201 for a matrix
    // that is no vector, 3253 for strings.
    EXPECT_EQ(fails(tlb__xlbkdatepack, {R(h), RM(1, 6, {2023, 3, 15, 12, 0, 0})}), 3200);
    EXPECT_EQ(fails(tlb__xlbkdatepack, {R(h), RM(2, 7, {})}), 3201);
    EXPECT_EQ(fails(tlb__xlbkdatepack, {R(h), SM(1, 7, {})}), 3253);
    // Without a book packing gives a missing value and unpacking gives seven of them, with the
    // usual shape, and neither raises an error.
    EXPECT_EQ(num(tlb__xlbkdatepack, {R(h + 1), RM(1, 7, {2023, 3, 15, 12, 0, 0, 0})}), MV);

    tl_matrix* parts = call(tlb__xlbkdateunpack, {R(h), R(row)});
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->u1, 1);
    EXPECT_EQ(reals(parts), (std::vector<double>{2023, 3, 15, 12, 0, 0, 0}));
    EXPECT_EQ(reals(call(tlb__xlbkdateunpack, {R(h + 1), R(row)})), std::vector<double>(7, MV));
}

TEST_F(TlXl, FontsFormatsAndNumberFormatsOfABook)
{
    const int32_t h = book();
    // The size is an output that the built-in writes into this argument. Starting at -1 makes the
    // 0 written for a handle without a book visible.
    tl_matrix* size = R(-1);
    EXPECT_EQ(str(tlb__xlbkgetdefaultfont, {R(h + 1), size}), "");
    EXPECT_EQ(real_at(size, 0), 0);
    tl_matrix* st = R(-5);
    call(tlb__xlbksetdefaultfont, {R(h), S("Serif"), R(65536 + 14), st});
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(str(tlb__xlbkgetdefaultfont, {R(h), size}), "Serif");
    EXPECT_EQ(real_at(size, 0), 14) << "the size is taken modulo 65536";
    call(tlb__xlbksetdefaultfont, {R(h), S(""), R(10), st});
    EXPECT_EQ(real_at(st, 0), 10);
    call(tlb__xlbksetdefaultfont, {R(h + 1), S("Serif"), R(10), st});
    EXPECT_EQ(real_at(st, 0), 10);

    // The count before an addition is the index the new font must get; the formats below follow
    // the same rule.
    const double fonts = num(tlb__xlbkfontcount, {R(h)});
    EXPECT_EQ(num(tlb__xlbkaddfont, {R(h), R(-1)}), fonts);
    EXPECT_EQ(num(tlb__xlbkfontcount, {R(h)}), fonts + 1);
    EXPECT_EQ(num(tlb__xlbkgetfont, {R(h)}), -1) << "nothing makes a font current";
    EXPECT_EQ(num(tlb__xlbkfontcount, {R(h + 1)}), -1);

    const double fmts = num(tlb__xlbkfmtcount, {R(h)});
    EXPECT_EQ(num(tlb__xlbkaddformat, {R(h), R(-1)}), fmts);
    EXPECT_EQ(num(tlb__xlbkaddformat, {R(h + 1), R(-1)}), -1);
    // fmts is the index of the format just added, so fmts + 1 is the first one past the end and is
    // refused with 10.
    call(tlb__xlbkactivefmt, {R(h), R(fmts + 1), st});
    EXPECT_EQ(real_at(st, 0), 10);
    call(tlb__xlbkactivefmt, {R(h), R(fmts), st});
    EXPECT_EQ(real_at(st, 0), 0);

    // Ids up to 49 lie in the range that spreadsheet files keep for built-in number formats, so a
    // custom one has to come out above it.
    const double id = num(tlb__xlbkaddcustomnumformat, {R(h), S("0.000\" kg\""), st});
    EXPECT_GT(id, 49);
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(str(tlb__xlcustomnumformat, {R(h), R(id)}), "0.000\" kg\"");
    EXPECT_EQ(fails(tlb__xlcustomnumformat, {R(h), R(id + 1)}), 9901);
    // Here a handle without a book gives id 0 and status 0, while an empty format text gives -1
    // and status 10. The status alone therefore does not reveal the absent book.
    EXPECT_EQ(num(tlb__xlbkaddcustomnumformat, {R(h + 1), S("0.0"), st}), 0);
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(num(tlb__xlbkaddcustomnumformat, {R(h), S(""), st}), -1);
    EXPECT_EQ(real_at(st, 0), 10);

    EXPECT_EQ(num(tlb__xlbkcolorpack, {R(h), R(1), R(2), R(3), st}), xls_color_pack(h, 1, 2, 3));
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(num(tlb__xlbkcolorpack, {R(h + 1), R(1), R(2), R(3), st}), -1);
    EXPECT_EQ(real_at(st, 0), 10);
    EXPECT_EQ(num(tlb__xlbksetlocale, {R(h + 1), S("en_US")}), 0);
}

TEST_F(TlXl, PicturesNeedANameOfOneTo1024Bytes)
{
    const int32_t h = book();
    tl_matrix* st = R(-5);
    EXPECT_EQ(num(tlb__xlbkaddpicture, {R(h), S(""), st}), -1);
    EXPECT_EQ(real_at(st, 0), 10);
    // Status 9 means that the name was acceptable but no picture could be taken from it; 10 means
    // that the name itself is empty or too long.
    EXPECT_EQ(num(tlb__xlbkaddpicture, {R(h), S(path("none.png")), st}), -1);
    EXPECT_EQ(real_at(st, 0), 9);
    EXPECT_EQ(num(tlb__xlbkgetpicture, {R(h), R(0), S(std::string(1025, 'p')), st}), -1);
    EXPECT_EQ(real_at(st, 0), 10);
    // An index without a picture is reported by the value 255, with status 0. Likewise a handle
    // without a book gives -1 and status 0 further down, so callers must look at the returned
    // value too.
    EXPECT_EQ(num(tlb__xlbkgetpicture, {R(h), R(0), S(path("out.png")), st}), 255);
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_NE(access(path("out.png").c_str(), F_OK), 0) << "no picture, no file";

    const std::string gif = "GIF89a\x01\x00\x01\x00";
    FILE* f = fopen(path("in.gif").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(gif.data(), 1, gif.size(), f);
    fclose(f);
    EXPECT_EQ(num(tlb__xlbkaddpicture, {R(h), S(path("in.gif")), st}), 0);
    EXPECT_EQ(real_at(st, 0), 0);
    EXPECT_EQ(num(tlb__xlbkgetpicture, {R(h), R(0), S(path("out.gif")), st}), 2) << "the kit's code of a GIF";
    EXPECT_EQ(real_at(st, 0), 0);
    f = fopen(path("out.gif").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer is larger than the picture, so surplus bytes in the written file would raise the
    // count that fread returns.
    char back[32] = {};
    EXPECT_EQ(fread(back, 1, sizeof back, f), gif.size());
    fclose(f);
    EXPECT_EQ(std::string(back, gif.size()), gif);
    EXPECT_EQ(num(tlb__xlbkgetpicture, {R(h + 1), R(0), S(path("out2.gif")), st}), -1);
    EXPECT_EQ(real_at(st, 0), 0);
    ASSERT_NE(call(tlb__xlshsetpicture, {R(h), R(0), R(1), R(1), R(0), R(0.5), st}), nullptr);
    EXPECT_EQ(real_at(st, 0), 0);
}

// The list the table of built-ins takes the handlers from: every name once,
// every row with a handler and a sane argument range.
TEST_F(TlXl, TheListNamesEveryBuiltInOnce)
{
    std::set<std::string> names;
    for (const tlb_row& b : tlb_xl_rows()) {
        EXPECT_TRUE(names.insert(b.name).second) << b.name;
        EXPECT_NE(b.handler, nullptr) << b.name;
        EXPECT_GE(b.min_args, 1) << b.name;
        EXPECT_LE(b.min_args, b.max_args) << b.name;
    }
    // The loop above would also pass on an empty list; this makes sure that a known name is there.
    EXPECT_EQ(names.count("_xlshwritenum"), 1u);
    // Calls one handler through its row, to show that the name in the list leads to the function
    // that does the work.
    for (const tlb_row& b : tlb_xl_rows()) {
        if (std::string(b.name) != "_xlgetxlformat") continue;
        EXPECT_EQ(num(b.handler, {S("%14.2fc")}), 4);
    }
}

// Arguments are checked from the first to the last; the reporting forms put
// a bad argument into their status and a status that is no real scalar
// makes them return their failure value without an error.
TEST_F(TlXl, ArgumentChecksOfTheBookBuiltIns)
{
    tl_function* f = tl_fn_new(nullptr, "f", nullptr, 8);
    ++f->lc;
    // In the first tlb__xlbkload row both arguments are bad and the code is 3253, the first one's;
    // the second alone gives 3254, as the next row shows. tlb__xlbkdeletesheet and
    // tlb__xlbkactivefmt also take a status, but bad arguments raise an error in them as in the
    // plain forms.
    const struct {
        tl_builtin_fn fn;
        std::vector<tl_matrix*> args;
        int32_t code;
    } cases[] = {
        {tlb__xlbkcreate, {S("1")}, 3253},
        {tlb__xlbkcreate, {RM(1, 2, {1, 1})}, 3204},
        {tlb__xlbkcreate, {reinterpret_cast<tl_matrix*>(f)}, 3102},
        {tlb__xlbkload, {S("1"), R(1)}, 3253},
        {tlb__xlbkload, {R(1), R(1)}, 3254},
        {tlb__xlbkload, {R(1), SM(2, 1, {"a", "b"})}, 3204},
        {tlb__xlbkdeletesheet, {R(0), R(0), S("st")}, 3253},
        {tlb__xlbkactivefmt, {R(0), S("0"), R(0)}, 3253},
        {tlb__xlbkgetdefaultfont, {R(0), S("size")}, 3253},
    };
    // A failed built-in leaves its arguments on the stack, so each case first pops those of the
    // case before; otherwise the depth checked at the end would be wrong.
    for (const auto& c : cases) {
        while (tl_stk.top > tl_stk.base) tl_pop();
        // A pending error would stop the next built-in before it looked at its arguments, and the
        // old code would be read as its result.
        tl_errcode = 0;
        for (tl_matrix* a : c.args) tl_push(a);
        c.fn(static_cast<int32_t>(c.args.size()));
        EXPECT_EQ(tl_errcode, c.code);
        EXPECT_EQ(tl_stk.top - tl_stk.base, int64_t(c.args.size())) << "the arguments stay on failure";
    }
    tl_release(f);

    tl_matrix* st = R(-5);
    EXPECT_EQ(num(tlb__xlbkcreateex, {S("x"), st}), -1);
    EXPECT_EQ(real_at(st, 0), 1);
    EXPECT_EQ(num(tlb__xlbkloadex, {R(1), R(2), st}), -1);
    EXPECT_EQ(real_at(st, 0), 1);
    EXPECT_EQ(num(tlb__xlbkcreateex, {R(1), S("status")}), -1);
    EXPECT_EQ(num(tlb__xlbksheetcountex, {R(0), S("status")}), 0);
    // Neither refused creation may have taken a slot, even the one whose kind was valid and whose
    // status alone was bad.
    EXPECT_FALSE(xls_book_valid(0));
}

TEST_F(TlXl, APendingErrorStopsABuiltInAtOnce)
{
    // The argument is valid and the handler is called directly, so the pending error is what stops
    // it. The code must stay as it was, the argument must remain on the stack and no book may
    // appear in slot 0.
    tl_push(R(1));
    tl_errcode = 3300;
    tlb__xlbkcreate(1);
    EXPECT_EQ(tl_errcode, 3300);
    EXPECT_EQ(tl_stk.top - tl_stk.base, 1);
    EXPECT_FALSE(xls_book_valid(0));
}
