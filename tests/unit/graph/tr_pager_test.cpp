// The pager's page breaks: the bottom zone of a page holds lines back and a
// command line among them starts the next page; without one the page
// breaks after the last empty held line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/output_stream.h"
#include "graph/translate/tr_pager.h"

namespace {

struct ev {
    int event;
    std::string text;
};

int32_t record(void* user, const uint8_t* line, int event)
{
    std::string t;
    if (line) {
        out_line_view v = out_record_view(line);
        t.assign(v.text, static_cast<size_t>(v.len));
    }
    static_cast<std::vector<ev>*>(user)->push_back({event, t});
    return 0;
}

// The events of paginating the given ovtx text at 60 lines a page.
std::vector<ev> paginate(const std::string& text, int lmargin)
{
    std::vector<ev> evs;
    out_stream* s = out_stream_new(0);
    out_stream_set_more(s, 0);
    pinfodf st;
    tr_page_begin(s, &st, record, &evs, 79, 60, lmargin, 0, 0);
    uint8_t cr = 0;
    out_stream_text(&cr, s, text.data(), static_cast<long>(text.size()));
    out_stream_free(s);
    tr_page_free(&st);
    return evs;
}

// The body lines (event 1) of each page.
std::vector<std::vector<std::string>> pages(const std::vector<ev>& evs)
{
    std::vector<std::vector<std::string>> p;
    for (const ev& e : evs) {
        if (e.event == TR_EV_PAGE_BEGIN) p.emplace_back();
        else if (e.event == TR_EV_LINE && !p.empty()) p.back().push_back(e.text);
    }
    return p;
}

std::string lines(int from, int to)
{
    std::string t;
    for (int i = from; i <= to; ++i) t += "line " + std::to_string(i) + "\n";
    return t;
}

TEST(TrPager, CommandLineInBottomZoneOpensNextPage)
{
    // Lines 1-50, a command at 51, then 52-70: 49 and on are held, and when
    // twelve are held the command and what follows it go to page 2.
    const auto evs = paginate(lines(1, 50) + ". summarize\n" + lines(52, 70), 6);
    const auto p = pages(evs);
    ASSERT_EQ(p.size(), 2u);
    ASSERT_EQ(p[0].size(), 50u);
    EXPECT_EQ(p[0].back(), "line 50");
    EXPECT_EQ(p[1].front(), ". summarize");
    EXPECT_EQ(p[1].size(), 20u);
    // The command number comes just before the command line.
    for (size_t i = 0; i < evs.size(); ++i)
        if (evs[i].event == TR_EV_CMDNUM) {
            EXPECT_EQ(evs[i].text, "1");
            ASSERT_LT(i + 1, evs.size());
            EXPECT_EQ(evs[i + 1].text, ". summarize");
        }
    EXPECT_EQ(evs.front().event, TR_EV_MAY_START);
    EXPECT_EQ(evs.back().event, TR_EV_FINISHED);
    EXPECT_EQ(evs[evs.size() - 2].event, TR_EV_DOC_END);
}

TEST(TrPager, BreaksAfterLastEmptyHeldLineOrAfterAFullPage)
{
    // An empty line at 52: the page ends after it.
    auto p = pages(paginate(lines(1, 51) + "\n" + lines(53, 70), 6));
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[0].size(), 52u);
    EXPECT_EQ(p[1].front(), "line 53");
    // No empty line and no command: 60 lines a page.
    p = pages(paginate(lines(1, 130), 6));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].size(), 60u);
    EXPECT_EQ(p[1].front(), "line 61");
}

TEST(TrPager, NarrowMarginGivesNoCommandNumbersAndShortPagesNoHeaders)
{
    auto evs = paginate(". one\n. two\n", 3);
    for (const ev& e : evs) EXPECT_NE(e.event, TR_EV_CMDNUM);
    std::vector<ev> got;
    out_stream* s = out_stream_new(0);
    pinfodf st;
    tr_page_begin(s, &st, record, &got, 79, 12, 6, 0, 0);
    const std::string t = lines(1, 30);
    out_stream_set_more(s, 0);
    uint8_t cr = 0;
    out_stream_text(&cr, s, t.data(), static_cast<long>(t.size()));
    out_stream_free(s);
    tr_page_free(&st);
    int bodies = 0;
    for (const ev& e : got) {
        EXPECT_NE(e.event, TR_EV_PAGE_BEGIN);
        EXPECT_NE(e.event, TR_EV_PAGE_END);
        bodies += e.event == TR_EV_LINE;
    }
    EXPECT_EQ(bodies, 30);
}

TEST(TrPager, HeaderFallsBackToShorterForms)
{
    pinfodf st;
    strcpy(st.hdr.headertext, "A header text of thirty chars.");
    struct tm t = {};
    t.tm_year = 126;
    t.tm_mon = 4;
    t.tm_mday = 4;
    t.tm_wday = 1;
    st.page = 2;
    char out[256];
    const struct {
        int columns;
        const char* want;
    } cases[] = {
        {79, "A header text of thirty chars.  Monday May 4 00:00:00 2026   Page 2\n"},
        {40, "Monday May 4 00:00:00 2026   Page 2\n"},
        {20, "Page 2\n"},
    };
    for (const auto& c : cases) {
        st.columns = c.columns;
        tr_page_header_text(&st, &t, out, sizeof out);
        EXPECT_STREQ(out, c.want) << c.columns;
    }
}

}  // namespace
