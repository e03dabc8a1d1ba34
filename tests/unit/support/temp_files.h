// Scratch files for tests. Test cases run as separate processes at the same
// time, so every name carries the process number (to seven digits, so that a
// message naming the file is as long in every process).
#pragma once
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string temp_path(const std::string& name)
{
    std::string dir = ::testing::TempDir();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string base = name;
    if (!base.empty() && base[0] == '/') base.erase(0, 1);
    char pid[16];
    snprintf(pid, sizeof pid, "%07ld", static_cast<long>(getpid()));
    return dir + "orvel_" + pid + "_" + base;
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

// The whole content of a file ("" when it cannot be read).
inline std::string read_whole_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// How many names in the scratch folder begin with the prefix (a writer's
// temporary files among them); -1 when the folder cannot be read.
inline int count_temp_entries(const std::string& prefix)
{
    int n = 0;
    DIR* d = opendir(::testing::TempDir().c_str());
    if (!d) return -1;
    while (dirent* e = readdir(d))
        if (std::string(e->d_name).rfind(prefix, 0) == 0) ++n;
    closedir(d);
    return n;
}

// A fresh folder for one test, removed with all it holds when the test
// ends.
class scratch_dir {
public:
    explicit scratch_dir(const char* stem)
    {
        std::string tmpl = ::testing::TempDir() + "orvel-" + std::string(stem) + "-XXXXXX";
        if (mkdtemp(tmpl.data())) path_ = tmpl;
        EXPECT_FALSE(path_.empty()) << "no scratch folder";
    }
    ~scratch_dir()
    {
        if (!path_.empty()) EXPECT_EQ(std::system(("rm -rf '" + path_ + "'").c_str()), 0);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
