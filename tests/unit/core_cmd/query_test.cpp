// The query report's lines and how Break ends it; the groups themselves and
// the words query takes are in the transcripts under tests/scripts/core.
#include <gtest/gtest.h>

#include <string>

#include "core/cmd/query.h"
#include "core/events.h"
#include "support/output_capture.h"

namespace {

TEST(Query, LineNotes)
{
    output_capture cap(79);
    query_line(1, "topic", "name", "value", "_(after one blank)");
    query_line(0, nullptr, "other", "v", "note");
    EXPECT_EQ(cap.text(),
              "      set name             value (after one blank)\n"
              "      set other            v          note\n");
}

TEST(Query, BreakEndsTheReportAfterTheGroupThatSawIt)
{
    output_capture cap(79);
    break_flag = 1;
    EXPECT_NE(query_report(), 0);
    const std::string shown = cap.text();
    break_flag = 0;
    EXPECT_NE(shown.find("Memory settings"), std::string::npos);
    EXPECT_EQ(shown.find("Output settings"), std::string::npos);
}

}  // namespace
