// Helpers for the .dta tests: scratch files opened through the binary file
// layer, numbers in either byte order, and a whole small file written and
// read back with the section routines (no observations).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/binfile.h"
#include "core/files.h"
#include "data/dataset.h"
#include "fileio/dta/dta.h"
#include "fileio/fileio_fixture.h"
#include "support/temp_files.h"

namespace dta_test {

inline std::string num(uint64_t v, int bytes, int bo)
{
    std::string s(static_cast<size_t>(bytes), '\0');
    for (int k = 0; k < bytes; ++k) {
        const auto b = static_cast<char>(v >> (8 * k));
        s[static_cast<size_t>(bo == 1 ? bytes - 1 - k : k)] = b;
    }
    return s;
}
inline std::string u16(uint64_t v, int bo = 2) { return num(v, 2, bo); }
inline std::string u32(uint64_t v, int bo = 2) { return num(v, 4, bo); }
inline std::string u64(uint64_t v, int bo = 2) { return num(v, 8, bo); }

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline uint64_t le_at(const std::string& bytes, size_t at, int n)
{
    uint64_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
    return v;
}

// A file of the layer, closed when the holder goes.
struct bfile {
    io_bfile* f = nullptr;
    int32_t rc = 0;
    bfile(const std::string& path, bool write)
    {
        f = write ? io_bf_open(path.c_str(), FO_WRITE | FO_REPLACE, IO_BUFSIZE_DATA, 1, &rc)
                  : io_bf_open(path.c_str(), 0, IO_BUFSIZE_DATA, 1, &rc);
    }
    ~bfile() { close(); }
    int32_t close()
    {
        int32_t r = io_bf_close(f);
        f = nullptr;
        return r;
    }
    bfile(const bfile&) = delete;
    bfile& operator=(const bfile&) = delete;
};

// Writes the current dataset's descriptor, characteristics and value
// labels as a file of the release with no observations; the first failing
// step's code.
inline int32_t write_dataset(io_bfile* f, int release, int orphans = 1, int nolabel = 0)
{
    dta_hdr h;
    dta_hdr_init_write(&h);
    h.release = static_cast<uint8_t>(release);
    h.N = 0;
    const int32_t K = h.K;
    int32_t rc = dta_write_header(f, &h, 1);
    if (!rc) rc = dta_write_types(f, &h, K, ds_typ);
    if (!rc) rc = dta_write_varnames(f, &h, ds_nam, K);
    if (!rc) rc = dta_write_sortlist(f, &h, ds_srt, K);
    if (!rc) rc = dta_write_formats(f, &h, ds_fmt, K);
    if (!rc) rc = dta_write_vlnames(f, &h, ds_lbl, K);
    if (!rc) rc = dta_write_varlabels(f, &h, K, 0);
    if (!rc) rc = dta_write_chars(f, &h, 0);
    if (!rc && release >= 116) {
        rc = dta_map_record(f, &h, DTA_MAP_DATA);
        if (!rc) rc = dta_write_marker(f, "<data>");
        if (!rc) rc = dta_write_marker(f, "</data>");
    }
    // Release 116 keeps its (empty) long-string section after the value labels.
    if (!rc && release >= 117) {
        rc = dta_map_record(f, &h, DTA_MAP_STRLS);
        if (!rc) rc = dta_write_marker(f, "<strls>");
        if (!rc) rc = dta_write_marker(f, "</strls>");
    }
    if (!rc) rc = dta_write_vlabels(f, &h, orphans, nolabel);
    if (!rc && release == 116) rc = dta_write_marker(f, "<blobs></blobs>");
    if (!rc) rc = dta_write_end(f, &h);
    return rc;
}

// Reads such a file into the current dataset (which must be empty).
inline int32_t read_dataset(io_bfile* f, dta_hdr* h, int used_only = 0)
{
    dta_hdr_init_read(h);
    int32_t rc = dta_read_header(f, h);
    int64_t width = 0;
    if (!rc) rc = dta_read_types_add_vars(f, h, &width);
    if (!rc) rc = dta_read_varnames(f, h, ds_nam);
    if (!rc) rc = dta_read_sortlist(f, h, ds_srt);
    if (!rc) rc = dta_read_formats(f, h, h->K, ds_fmt);
    if (!rc) rc = dta_read_vlnames(f, h, ds_lbl);
    if (!rc) rc = dta_read_varlabels(f, h);
    if (!rc) rc = dta_read_chars(f, h, 0, 0);
    if (!rc && h->release >= 116) {
        rc = dta_map_check(f, h, DTA_MAP_DATA, "<data>");
        if (!rc) rc = dta_expect_marker(f, "<data>");
        if (!rc) rc = dta_expect_marker(f, "</data>");
    }
    if (!rc && h->release >= 117) {
        rc = dta_expect_marker(f, "<strls>");
        if (!rc) rc = dta_expect_marker(f, "</strls>");
    }
    if (!rc) rc = dta_read_vlabels(f, h, used_only, 0);
    if (!rc && h->release == 116) rc = dta_expect_marker(f, "<blobs></blobs>");
    if (!rc) rc = dta_read_end(f, h);
    return rc;
}

// Writes the bytes to a scratch file named for the test.
inline std::string bytes_file(const std::string& bytes, const char* name = "bytes.dta")
{
    return write_temp_file(name, bytes);
}

// The fixture of the section tests: scratch files (<prefix><n>.dta unless
// named) removed when the test ends, the dataset saved as a release, and
// what was printed on one line.
class DtaSectionTest : public FileIoTest {
protected:
    explicit DtaSectionTest(const char* prefix) : prefix_(prefix) {}
    void TearDown() override
    {
        for (const auto& p : paths_) unlink(p.c_str());
        FileIoTest::TearDown();
    }
    std::string scratch(const std::string& name = "")
    {
        paths_.push_back(temp_path(name.empty() ? prefix_ + std::to_string(paths_.size()) + ".dta" : name));
        return paths_.back();
    }
    std::string file(const std::string& bytes)
    {
        const std::string p = scratch();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // What was printed on one line, runs of blanks made one.
    std::string flat() const { return ::flat(capture_->text()); }
    // Writes the dataset as the release; the file's bytes, or "" after a
    // failure (code in rc_).
    std::string save(int release, int orphans = 1, int nolabel = 0)
    {
        const std::string path = scratch();
        capture_->clear();
        {
            bfile b(path, true);
            rc_ = write_dataset(b.f, release, orphans, nolabel);
            if (rc_) b.f->failed = 1;
        }
        return rc_ ? std::string() : slurp(path);
    }
    std::vector<std::string> paths_;
    int32_t rc_ = 0;

private:
    std::string prefix_;
};

}  // namespace dta_test
