// Markup downloaded by the package commands runs a command only after the
// user confirms: its command and Trelm links carry the confirming kinds
// (22 and 24) while it is shown, and the stream's own kinds (21 and 23)
// are back afterwards. The news page comes from a local folder named as
// the maker's site.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

#include "commands/commands_fixture.h"
#include "core/out_record.h"
#include "core/output_stream.h"
#include "fileio/pkg/net_site.h"
#include "interp/interp_fixture.h"

namespace {

class NetNewsLinks : public WithCommands<InterpTest> {};

// The maker's site is a scratch folder holding the news page for the
// test's lifetime.
struct news_site_here {
    std::string old;
    bool had;
    explicit news_site_here(const std::string& page)
    {
        const std::string site = ::testing::TempDir() + "/news_site";
        mkdir(site.c_str(), 0700);
        std::ofstream(site + "/orvelnews.ovtx") << page;
        const char* o = std::getenv("ORVEL_SITE");
        had = o != nullptr;
        old = o ? o : "";
        setenv("ORVEL_SITE", site.c_str(), 1);
        net_site_reset();
    }
    ~news_site_here()
    {
        if (had) setenv("ORVEL_SITE", old.c_str(), 1);
        else unsetenv("ORVEL_SITE");
        net_site_reset();
    }
};

struct news_links_seen {
    std::set<int> types;
    std::string text;
};

int32_t news_links_sink(void* user, const uint8_t* data, int op)
{
    auto* seen = static_cast<news_links_seen*>(user);
    if (op != 1 && op != 2) return 0;
    char buf[1024];
    const int n = out_record_plain_text(data, buf, sizeof buf);
    seen->text.append(buf, static_cast<size_t>(n));
    for (int pos = 0; pos < n; ++pos) {
        int index = 0, type = 0;
        if (const uint8_t* link = out_line_link_at(data + 12, pos, &index)) {
            out_link_fields(link, &type);
            seen->types.insert(type);
        }
    }
    return 0;
}

TEST_F(NetNewsLinks, DownloadedCommandsConfirmFirst)
{
    news_site_here site("{orvel display 1:run a command} or {trelmcmd x = 1:a Trelm line}\n");

    news_links_seen seen;
    out_stream* s = capture_->stream();
    out_stream_set_sink(s, news_links_sink, &seen);
    exec_line_set("news");
    exec_command();
    out_stream_flush(s);
    EXPECT_NE(seen.text.find("run a command or a Trelm line"), std::string::npos) << seen.text;
    EXPECT_EQ(seen.types, (std::set<int>{22, 24}));
    EXPECT_EQ(s->cmd_link_type, 21);
    EXPECT_EQ(s->trelm_link_type, 23);
}

// The page's markup header is not shown, with either line end.
TEST_F(NetNewsLinks, MarkupHeaderHidden)
{
    for (const char* page : {"{ovtx}\n{bf:Orvel news}\nsecond line\n", "{ovtx}  \r\n{bf:Orvel news}\r\nsecond line\r\n"}) {
        news_site_here site(page);
        news_links_seen seen;
        out_stream* s = capture_->stream();
        out_stream_set_sink(s, news_links_sink, &seen);
        exec_line_set("news");
        exec_command();
        out_stream_flush(s);
        EXPECT_EQ(seen.text.find("{ovtx}"), std::string::npos) << seen.text;
        EXPECT_EQ(seen.text.find("Orvel newssecond line"), 0u) << seen.text;
    }
}

}  // namespace
