// A preferences file in a scratch folder of the test's own, so that no test
// reads or writes the user's file or another test's. When the helper goes,
// the store is back at its default location and the folder is removed.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/prefs.h"

class scratch_prefs {
public:
    // The folder is orvel-SUITE-XXXXXX in the test's temporary folder; the
    // file is at path below it, which may name a folder not yet made.
    explicit scratch_prefs(const std::string& suite, const std::string& path = "preferences")
    {
        std::string tmpl = ::testing::TempDir() + "orvel-" + suite + "-XXXXXX";
        if (mkdtemp(tmpl.data())) {
            dir_ = tmpl;
        } else {
            ADD_FAILURE() << "no scratch folder could be made from " << tmpl;
        }
        file_ = dir_ + "/" + path;
        pref_set_file(file_.c_str());
    }
    ~scratch_prefs()
    {
        pref_set_file(nullptr);
        if (dir_.empty()) return;
        const std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    scratch_prefs(const scratch_prefs&) = delete;
    scratch_prefs& operator=(const scratch_prefs&) = delete;

    const std::string& dir() const { return dir_; }
    const std::string& file() const { return file_; }

private:
    std::string dir_;
    std::string file_;
};
