// Break during a text or PostScript translation: the target is not written
// and an old file of that name stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/events.h"
#include "core/tokenizer.h"
#include "graph/cmd/translate_text.h"
#include "graph/translate/tr_settings.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

// The PDF writer's fonts come through fontconfig, whose process-wide cache
// lives until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig"; }

namespace {

std::string slurp(const std::string& p)
{
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class TranslateBreak : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = ::testing::TempDir();
        if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
        src_ = dir_ + "tb_" + std::to_string(getpid()) + ".ovtx";
        std::ofstream(src_) << "{ovtx}\n{com}. display 1\n{res}1\n";
        tr_settings_install();
    }
    void TearDown() override
    {
        break_flag = 0;
        unlink(src_.c_str());
    }
    // The kind run on src_ into target with no options.
    int32_t run(int32_t kind, const std::string& target, bool replace)
    {
        syn_block sb{};
        tok_cursor cur{};
        tok_init(&cur, "");
        static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                           .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                           .options = SYN_OPTIONAL};
        EXPECT_EQ(syn_parse_as(&cur, &sb, spec), 0);
        const int32_t rc = kind == TR_OVTX2PS    ? tr_drv_ps(kind, src_.c_str(), target.c_str(), replace, &sb)
                           : kind == TR_OVTX2PRN ? tr_drv_prn(kind, src_.c_str(), target.c_str(), replace, &sb)
                                                 : tr_drv_text(kind, src_.c_str(), target.c_str(), replace, &sb);
        syn_free(&sb);
        return rc;
    }
    std::string dir_, src_;
};

TEST_F(TranslateBreak, LeavesNoTargetAndKeepsAnOldOne)
{
    for (int32_t kind : {TR_OVTX2PS, TR_OVTX2TXT, TR_OVTX2PRN}) {
        const std::string fresh = dir_ + "tb_new_" + std::to_string(kind);
        unlink(fresh.c_str());
        break_flag = 1;
        EXPECT_EQ(run(kind, fresh, false), 1) << kind;
        struct stat st;
        EXPECT_NE(stat(fresh.c_str(), &st), 0) << kind;

        const std::string old = dir_ + "tb_old_" + std::to_string(kind);
        std::ofstream(old) << "old";
        EXPECT_EQ(run(kind, old, true), 1) << kind;
        EXPECT_EQ(slurp(old), "old") << kind;
        break_flag = 0;
        // Without Break the same run replaces it.
        EXPECT_EQ(run(kind, old, true), 0) << kind;
        EXPECT_NE(slurp(old), "old") << kind;
        // The printer kind writes a whole PDF document.
        if (kind == TR_OVTX2PRN) {
            const std::string pdf = slurp(old);
            EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
            EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
        }
        unlink(old.c_str());
    }
}

}  // namespace
