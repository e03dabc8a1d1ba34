// Scratch files for tests. Test cases run as separate processes at the same
// time, so every name carries the process number.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

inline std::string temp_path(const std::string& name)
{
    std::string dir = ::testing::TempDir();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string base = name;
    if (!base.empty() && base[0] == '/') base.erase(0, 1);
    return dir + "orvel_" + std::to_string(getpid()) + "_" + base;
}

// Writes the bytes to a scratch file and returns its path.
inline std::string write_temp_file(const std::string& name, const std::string& bytes)
{
    std::string path = temp_path(name);
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return path;
}
