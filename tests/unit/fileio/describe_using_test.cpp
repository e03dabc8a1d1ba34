// describe using on the checked-in fixture files (tests/fixtures/dta, made
// by make_fixtures.py from the format description alone): the section index
// that the direct reads rely on. What describe using shows and posts is in
// tests/scripts/fileio/describe_using and describe_results.
#include <cstring>
#include <string>

#include "core/files.h"
#include "fileio/dta/describe_using.h"
#include "fileio/fileio_fixture.h"

namespace {

std::string fixture(const char* name)
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/unit/")) + "/fixtures/dta/" + name;
}

class DescribeUsing : public FileIoTest {};

TEST_F(DescribeUsing, IndexFindsEverySectionInEveryRelease)
{
    // Offsets of the tagged files come from their maps; those of release 114
    // follow from its field widths: a 109-byte header, then K types, names of
    // 33 bytes, K + 1 sort entries, formats of 49, value-label names of 33
    // and labels of 81 bytes.
    const int64_t K = 6;
    const int64_t old[DTA_SECTIONS] = {109,
                                       109 + K,
                                       109 + K + 33 * K,
                                       109 + K + 33 * K + 2 * (K + 1),
                                       109 + K + 33 * K + 2 * (K + 1) + 49 * K,
                                       109 + K + 33 * K + 2 * (K + 1) + 49 * K + 33 * K,
                                       109 + K + 33 * K + 2 * (K + 1) + 49 * K + 33 * K + 81 * K};
    const char* markers[DTA_SECTIONS] = {"<variable_types>",    "<varnames>",        "<sortlist>",       "<formats>",
                                         "<value_label_names>", "<variable_labels>", "<characteristics>"};
    for (const char* name :
         {"r118_lsf.dta", "r118_msf.dta", "r117_lsf.dta", "r117_msf.dta", "r114_lsf.dta", "r114_msf.dta"}) {
        SCOPED_TRACE(name);
        int32_t rc = 0;
        io_bfile* f = io_bf_open(fixture(name).c_str(), FO_READ, IO_BUFSIZE_DATA, 1, &rc);
        ASSERT_NE(f, nullptr) << rc;
        dta_hdr h;
        dta_hdr_init_read(&h);
        dta_section_index index;
        ASSERT_EQ(dta_index_sections(f, &h, &index), 0) << capture_->text();
        for (int s = 0; s < DTA_SECTIONS; ++s) {
            if (h.release >= 117) {
                EXPECT_EQ(index.begin[s], static_cast<int64_t>(h.map[DTA_MAP_TYPES + s])) << s;
                EXPECT_EQ(index.contents[s], index.begin[s] + static_cast<int64_t>(strlen(markers[s]))) << s;
            } else {
                EXPECT_EQ(index.begin[s], old[s]) << s;
                EXPECT_EQ(index.contents[s], old[s]) << s;
            }
        }
        // The entries read by the index are those of the right variables.
        char fmt[DS_FMT_SIZE], vlname[DS_NAME_SIZE], label[DTA_VARLABEL_BUF];
        ASSERT_EQ(dta_read_format_at(f, &h, &index, 4, fmt), 0);
        ASSERT_EQ(dta_read_vlname_at(f, &h, &index, 6, vlname), 0);
        ASSERT_EQ(dta_read_varlabel_at(f, &h, &index, 3, label), 0);
        EXPECT_STREQ(fmt, "%9.2f");
        EXPECT_STREQ(vlname, "origin");
        EXPECT_STREQ(label, "Weight (lbs.)");
        io_bf_close(f);
    }
}

}  // namespace
