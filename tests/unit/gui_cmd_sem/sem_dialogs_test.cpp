/*
 * Checks which dialog each SEM opener asks for, by replacing the process-wide dialog opener with a
 * recorder that turns every call into one string. The fixture installs the recorder and names the
 * context before each test, then removes it again. Menu tags are run through the same recorder,
 * which shows that they end in the same requests as the direct calls. The last test takes the
 * recorder out to reach the built-in path and catches its message boxes instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hooks.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_actions.h"

namespace {

// Every opening as "dialog|instance|check|args|parent|centre|window".
std::vector<std::string> sem_opened;
// The name, instance and args are joined as strings and so must not be null; parent and window may
// be, and just their presence is noted.
int32_t sem_record_open(const char* name, const char* instance, bool check, const char* args, void* parent,
                        bool centre, void** window)
{
    sem_opened.push_back(std::string(name) + "|" + instance + "|" + (check ? "1" : "0") + "|" + args + "|" +
                         (parent ? "parent" : "NULL") + "|" + (centre ? "1" : "0") + "|" +
                         (window ? "window" : "NULL"));
    return 0;
}

class SemDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sem_opened.clear();
        sem_set_dialog_opener(sem_record_open);
        gr_ctx_set_name(&c_, "sem1");
    }
    // The opener is global, so leaving the recorder in place would affect later tests.
    void TearDown() override { sem_set_dialog_opener(nullptr); }
    ginfodf c_;
};

TEST_F(SemDialogsTest, OpenersFormTheirDialogs)
{
    sem_estat_dialog(&c_, "gof");
    sem_gsem_estat_dialog(&c_, "eform");
    sem_predict_dialog(&c_, "xb");
    sem_gsem_predict_dialog(&c_, "mu");
    sem_open_dialog(&c_, "sg__rename");
    // The subcommand goes into the instance name and, between dashes, into the arguments. The
    // prediction dialogs alone set the check flag. A dialog opened by its plain name has an empty
    // instance and gets the context's name, sem1, as its argument.
    const std::vector<std::string> want = {
        "sem_estat|sem_estat_gof|0|-gof-|NULL|0|NULL",   "gsem_estat|gsem_estat_eform|0|-eform-|NULL|0|NULL",
        "sem_p|sem_p_xb|1|-xb-|NULL|0|NULL",             "gsem_p|gsem_p_mu|1|-mu-|NULL|0|NULL",
        "sg__rename||0|sem1|NULL|0|NULL",
    };
    EXPECT_EQ(sem_opened, want);
}

// A subcommand longer than the instance name can hold opens nothing; a null
// context nothing at all.
TEST_F(SemDialogsTest, LongSubcommandsAndNullContexts)
{
    // The limits follow the prefixes: gsem_estat_ has 11 characters and gsem_p_ has 7, so 11 + 114
    // and 7 + 118 both give 125. The sem forms share these limits though their prefixes are one
    // shorter.
    const struct {
        void (*open)(ginfodf*, const char*);
        size_t longest;
    } rows[] = {
        {sem_estat_dialog, 114},
        {sem_gsem_estat_dialog, 114},
        {sem_predict_dialog, 118},
        {sem_gsem_predict_dialog, 118},
    };
    for (const auto& r : rows) {
        sem_opened.clear();
        // One character too many must open nothing; the exact limit below must open once, which
        // pins the boundary from both sides.
        r.open(&c_, std::string(r.longest + 1, 's').c_str());
        EXPECT_TRUE(sem_opened.empty()) << r.longest;
        r.open(&c_, std::string(r.longest, 's').c_str());
        ASSERT_EQ(sem_opened.size(), 1u) << r.longest;
        r.open(nullptr, "gof");
        EXPECT_EQ(sem_opened.size(), 1u);
    }
    sem_open_dialog(nullptr, "sg__workspace");
    // Still the one entry left by the last row, so the null context added none.
    EXPECT_EQ(sem_opened.size(), 1u);
}

TEST_F(SemDialogsTest, EstimationMenuByTag)
{
    const struct {
        int32_t tag;
        const char* want;
    } rows[] = {
        {33269, "sem_estat|sem_estat_mindices|0|-mindices-|NULL|0|NULL"},
        {33339, "sem_estat|sem_estat_vce|0|-vce-|NULL|0|NULL"},
        {33335, "sem_p|sem_p_scores|1|-scores-|NULL|0|NULL"},
        {33402, "gsem_p|gsem_p_latent|1|-latent-|NULL|0|NULL"},
        {33403, "gsem_estat|gsem_estat_eform|0|-eform-|NULL|0|NULL"},
        {33324, "nlcom||0|sem1|NULL|0|NULL"},
    };
    for (const auto& r : rows) {
        sem_opened.clear();
        EXPECT_TRUE(sem_estimation_menu_action(&c_, r.tag)) << r.tag;
        ASSERT_EQ(sem_opened.size(), 1u) << r.tag;
        EXPECT_EQ(sem_opened[0], r.want);
    }
    sem_opened.clear();
    // The tag right after the nlcom one is not handled: the result is false and nothing opens.
    EXPECT_FALSE(sem_estimation_menu_action(&c_, 33325));
    EXPECT_TRUE(sem_opened.empty());
}

// The prediction dialog goes to the dialog-box language, which wants a sem
// estimation first.
TEST_F(SemDialogsTest, PredictionWithoutASemEstimationAlerts)
{
    sem_set_dialog_opener(nullptr);
    // Static so that the lambda can reach it without a capture, which it needs to convert to a
    // plain function pointer. It outlives the test body and is therefore cleared before use.
    static std::vector<std::string> alerts;
    alerts.clear();
    const gui_hooks_t saved = gui_hooks;
    gui_hooks.msgbox = [](int type, const char* message, const char*) {
        alerts.push_back(std::to_string(type) + "|" + message);
        return 1;
    };
    sem_predict_dialog(&c_, "xb");
    sem_gsem_predict_dialog(&c_, "mu");
    // The whole hook table was copied and is put back before the check, as other tests share it.
    gui_hooks = saved;
    const std::vector<std::string> want = {"3|PDIALOG_MSGBOX_REQUIRES_PERFORMED_SEM_ESTIMATION",
                                           "3|PDIALOG_MSGBOX_REQUIRES_PERFORMED_GEN_SEM_ESTIMATION"};
    EXPECT_EQ(alerts, want);
}

}  // namespace
