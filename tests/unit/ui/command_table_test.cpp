// The dispatcher's table as the program builds it from every layer's rows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "core/settings.h"
#include "interp/exec/cmd_table.h"
#include "ui/layers.h"

namespace {

// Every command word gets exactly one row from the layers, each with its
// handler: a misspelt, repeated or forgotten registration fails here as it
// would stop the program at start-up.
class WholeTable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(layers_build_commands(table_, &why_), 0) << why_; }
    // The full name the word selects under the version, or null.
    const char* name(const char* word, int16_t version, bool skip_mode = false)
    {
        int16_t saved = set_version;
        set_version = version;
        const cmd_row* r = exec_table_find(table_, word, skip_mode);
        set_version = saved;
        return r ? r->name : nullptr;
    }
    exec_table table_;
    std::string why_;
};

TEST_F(WholeTable, AbbreviationsAndVersionGuards)
{
    const struct {
        int16_t version;
        const char* word;
        const char* name;  // null: takes the program path
    } cases[] = {
        {1420, "d", nullptr},        {1420, "di", "display"},   {1420, "Display", nullptr},
        {1420, "q", "query"},        {1420, "qui", "quietly"},  {1420, "g", "generate"},
        {1420, "gr", nullptr},       {799, "gr", "graph"},      {1420, "ren", nullptr},
        {1199, "ren", "rename"},     {1420, "est", nullptr},    {700, "est", "estimates"},
        {1420, "numlist", "numlist"}, {599, "numlist", nullptr}, {1420, "predict", nullptr},
        {599, "pre", "predict"},     {1420, "m", "m"},          {1420, "trelm_clear", "trelm_clear"},
        {1420, "trelm_cl", nullptr}, {1420, "_dsasys", "_dsasys"}, {1420, "e", "exit"},
        {1420, "generatex", nullptr}, {1420, "_xtz", "_xtzw"},  {1420, "eret", "ereturn"},
        {799, "eret", nullptr},
    };
    for (const auto& c : cases) {
        const char* got = name(c.word, c.version);
        if (c.name) EXPECT_STREQ(got, c.name) << c.word << " at " << c.version;
        else EXPECT_EQ(got, nullptr) << c.word << " at " << c.version;
    }
}

// While a block is skipped only the words that keep blocks balanced count;
// quietly then needs one letter under version 8 and later, three before.
TEST_F(WholeTable, SkipModeWords)
{
    const struct {
        int16_t version;
        const char* word;
        const char* name;
    } cases[] = {
        {1420, "q", "quietly"}, {799, "q", nullptr},      {799, "qui", "quietly"}, {1420, "di", nullptr},
        {1420, "forv", "forvalues"}, {1420, "t", "t"},    {1420, "cap", "capture"}, {1420, "g", nullptr},
    };
    for (const auto& c : cases) {
        const char* got = name(c.word, c.version, true);
        if (c.name) EXPECT_STREQ(got, c.name) << c.word << " at " << c.version;
        else EXPECT_EQ(got, nullptr) << c.word << " at " << c.version;
    }
}

// The test of Breaks on files that never answer (tests/cli/file_break.py
// and the desktop's) runs the lines of file_commands.txt: every command
// that its row says opens a file to read or to write has a line that does
// it, and every line is one of such a command, so that a new command
// that takes a file cannot pass by the Break table.
TEST_F(WholeTable, EveryCommandThatOpensAFileHasALineOfTheBreakTable)
{
    std::ifstream in(ORVEL_FILE_COMMANDS);
    ASSERT_TRUE(in) << ORVEL_FILE_COMMANDS;
    std::map<std::string, uint8_t> lines;  // cmd_file bits that lines cover, by command
    std::string line;
    while (std::getline(in, line)) {
        // A plus: a command file's line (it reads through a library of
        // its own), not a built-in's.
        if (line.empty() || line[0] == '#' || line[0] == '+') continue;
        const size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        ASSERT_LT(bar + 1, line.size()) << line;
        const char kind = line[bar + 1];
        ASSERT_TRUE(kind == 'r' || kind == 'w') << line;
        lines[line.substr(0, bar)] |= kind == 'r' ? CMD_READS : CMD_WRITES;
    }
    size_t flagged = 0;
    for (const exec_table::entry& e : table_.entries) {
        if (!e.owner) continue;
        const uint8_t want = e.row.file;
        flagged += want != 0;
        const auto it = lines.find(e.row.name);
        const uint8_t have = it == lines.end() ? 0 : it->second;
        EXPECT_EQ(have & want, want) << e.row.name << " opens a file without a line that reads or writes it";
        EXPECT_EQ(have & ~want, 0) << e.row.name << " has a line for a file its row does not say it opens";
        if (it != lines.end()) lines.erase(it);
    }
    for (const auto& [name, bits] : lines) ADD_FAILURE() << name << " has lines but is no built-in command";
    EXPECT_GT(flagged, 0u);
}

}  // namespace
