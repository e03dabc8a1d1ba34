// The limits of the package readers, which no site small enough for a
// transcript reaches: 500 table-of-contents entries and 50 titles, the
// 100 files and the text pool of a package record, and the database
// records read back as they were written.
#include <gtest/gtest.h>

#include <string>

#include "fileio/pkg/pkg_rec.h"
#include "fileio/pkg/pkg_trk.h"

namespace {

int pkg_test_adofile(const char* f)
{
    const std::string s = f;
    return s.size() > 4 && s.compare(s.size() - 4, 4, ".ado") == 0;
}

pkg_lines pkg_test_lines(const std::string& text)
{
    pkg_lines l;
    l.text = text;
    return l;
}

}  // namespace

TEST(PkgToc, KeepsTheFirst500EntriesAnd50Titles)
{
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "d title " + std::to_string(i) + "\n";
    for (int i = 1; i <= 600; ++i) text += "p p" + std::to_string(i) + " package " + std::to_string(i) + "\r\n";
    pkg_lines l = pkg_test_lines(text);
    net_toc toc;
    ASSERT_EQ(toc_parse(&l, &toc), 0);
    ASSERT_EQ(toc.entries.size(), 500u);
    EXPECT_EQ(toc.titles.size(), 50u);
    EXPECT_EQ(toc.entries[499].name, "p500");
    EXPECT_EQ(toc.entries[499].desc, "package 500");
}

TEST(PkgToc, StopsWhenThePoolIsFull)
{
    // Entries of about 190 bytes: the 50,000-byte pool holds about 260.
    const std::string desc(180, 'x');
    std::string text;
    for (int i = 0; i < 400; ++i) text += "p n" + std::to_string(i) + " " + desc + "\n";
    pkg_lines l = pkg_test_lines(text);
    net_toc toc;
    ASSERT_EQ(toc_parse(&l, &toc), 0);
    EXPECT_GT(toc.entries.size(), 200u);
    EXPECT_LT(toc.entries.size(), 300u);
}

TEST(PkgToc, LinksTakeANameATargetAndTheRest)
{
    pkg_lines l = pkg_test_lines("l \"two words\" http://h/x  the  text \nv 2.5\nt\tsub\tdir\n");
    net_toc toc;
    ASSERT_EQ(toc_parse(&l, &toc), 0);
    ASSERT_EQ(toc.entries.size(), 2u);
    EXPECT_EQ(toc.entries[0].kind, TOC_LINK);
    EXPECT_EQ(toc.entries[0].link_name, "two words");
    EXPECT_EQ(toc.entries[0].name, "http://h/x");
    EXPECT_EQ(toc.entries[0].desc, "the  text");
    EXPECT_EQ(toc.version, 1);  // a version that is not a whole number is ignored
    EXPECT_EQ(toc.entries[1].kind, TOC_DIR);
    EXPECT_EQ(toc.entries[1].name, "sub");
}

TEST(PkgRead, RefusesThe101stFileAndAFullPool)
{
    std::string text;
    for (int i = 1; i <= 101; ++i) text += "f f" + std::to_string(i) + ".ado\n";
    pkg_lines l = pkg_test_lines(text);
    pkg_rec rec;
    EXPECT_EQ(pkg_read(&rec, &l, false, pkg_test_adofile), 640);
    EXPECT_EQ(rec.files.size(), 100u);

    // "d" lines must fit the pool; other description lines are dropped.
    std::string big;
    for (int i = 0; i < 60; ++i) big += "free text " + std::string(180, 'y') + "\n";
    pkg_lines l2 = pkg_test_lines(big + "e\n");
    pkg_rec r2;
    EXPECT_EQ(pkg_read(&r2, &l2, false, pkg_test_adofile), 0);
    EXPECT_LT(r2.desc.size(), 60u);
    pkg_lines l3 = pkg_test_lines(big + "d " + std::string(190, 'z') + "\n");
    pkg_rec r3;
    EXPECT_EQ(pkg_read(&r3, &l3, false, pkg_test_adofile), 640);
}

TEST(PkgRead, DatabaseRecordsReadBackAsWritten)
{
    pkg_rec rec;
    rec.source = "http://127.0.0.1:1/s";
    rec.name = "xyz.pkg";
    rec.date = "20 Dec 2026";
    rec.serial = 7;
    rec.desc = {"xyz: a title", "g LINUX64 is a description line here"};
    pkg_file f;
    f.name = "x/xyz.ado";
    rec.files.push_back(f);
    f.name = "x/xyz.do";  // an ancillary file is not recorded
    f.kind = 0;
    rec.files.push_back(f);
    pkg_lines l = pkg_test_lines(trk_record_text(rec) + trk_record_text(rec));
    for (int i = 0; i < 2; ++i) {
        pkg_rec back;
        ASSERT_EQ(pkg_read(&back, &l, true, nullptr), 0);
        EXPECT_EQ(back.source, rec.source);
        EXPECT_EQ(back.name, rec.name);
        EXPECT_EQ(back.date, rec.date);
        EXPECT_EQ(back.serial, 7);
        EXPECT_EQ(back.desc, rec.desc);
        ASSERT_EQ(back.files.size(), 1u);
        EXPECT_EQ(back.files[0].name, "x/xyz.ado");
    }
    pkg_rec none;
    EXPECT_EQ(pkg_read(&none, &l, true, nullptr), -1);
}
