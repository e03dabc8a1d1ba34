// Helpers for the tests of the data section, save and use: datasets built
// with the store's calls, cells compared, and the sections of a saved
// release-117/118 file found through its map.
#pragma once
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/strl.h"
#include "fileio/dta_bytes.h"

namespace dta_build {

// A variable with its type's default display format (a file with an
// empty format is refused when it is read).
inline uint32_t add_var(uint16_t type, const char* name)
{
    char fmt[DS_FMT_SIZE];
    dm_default_format(fmt, type);
    EXPECT_EQ(ds_add_var(ds_current, type, name, fmt), 0) << name;
    return ds_K;
}

inline void add_obs(uint32_t n) { ASSERT_EQ(ds_add_obs(ds_current, n, 1), 0); }

inline void set_strl(uint32_t v, uint32_t o, const std::string& bytes, bool binary = false)
{
    if (binary)
        ASSERT_EQ(ds_set_strl_bytes(ds_current, v, o, STRL_BINARY, static_cast<int64_t>(bytes.size()), bytes.data()),
                  0);
    else
        ASSERT_EQ(
            ds_set_strl_bytes(ds_current, v, o, STRL_TEXT, static_cast<int64_t>(bytes.size()) + 1, bytes.c_str()), 0);
}

inline void share_strl(uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o)
{
    ASSERT_EQ(ds_strl_copy(ds_current, v, o, src_v, src_o), 0);
}

// The contents of a strL cell ("" when empty) and its type (0 when empty).
inline std::string strl_bytes(uint32_t v, uint32_t o, int* type = nullptr)
{
    const dsablobdf* h = ds_strl_blob(ds_current, v, o);
    const strl_gso* g = h && h->igso ? h->igso->GSO : nullptr;
    if (type) *type = g ? g->type : 0;
    if (!g) return "";
    return std::string(strl_gso_bytes(g), static_cast<size_t>(strl_textlen(g->type, g->storlen)));
}

// The share record of a strL cell, to tell shared strings from copies.
inline const void* strl_record(uint32_t v, uint32_t o)
{
    const dsablobdf* h = ds_strl_blob(ds_current, v, o);
    return h ? h->igso : nullptr;
}

// The bytes of a cell as the store holds them.
inline std::string cell_bytes(uint32_t v, uint32_t o)
{
    return std::string(ds_cell_ptr(ds_current, v, o), static_cast<size_t>(ds_type_width(ds_typ[v - 1])));
}

inline std::string var_name(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// Map entry k of a release-117/118 file.
inline uint64_t map_entry(const std::string& file, int k)
{
    const size_t at = file.find("<map>");
    return at == std::string::npos ? 0 : dta_test::le_at(file, at + 5 + 8 * static_cast<size_t>(k), 8);
}

// Offset of the first record and of the first strL block of a saved file.
inline size_t data_start(const std::string& file) { return static_cast<size_t>(map_entry(file, 9)) + 6; }
inline size_t strls_start(const std::string& file) { return static_cast<size_t>(map_entry(file, 10)) + 7; }

// Names in a folder that begin with prefix.
inline std::vector<std::string> files_with_prefix(const std::string& dir, const std::string& prefix)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) out.emplace_back(e->d_name);
        closedir(d);
    }
    return out;
}

inline void spit(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

}  // namespace dta_build
