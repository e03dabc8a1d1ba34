// The program fixtures: programs defined by typing their bodies, ado-files
// in a scratch folder along the search path, and folders below it.
#pragma once
#include <sys/stat.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "interp/macro/macro.h"
#include "interp/exec/program.h"
#include "interp/sys/searchpath.h"
#include "screen_fixture.h"
#include "support/temp_files.h"

// Builds up the tests' surroundings in three layers: programs typed at a simulated keyboard,
// ado-files written to a scratch folder that S_ADO names, and subfolders for path searches. The
// derived TearDowns call their base's, and files go before folders because rmdir removes only
// empty ones.
class Programs : public ScreenTest {
protected:
    void TearDown() override
    {
        obj_free_type(OBJ_PROGRAM);  // orphaned subprograms too
        mac_drop("S_ADO");
        // Tests shrink this limit to force programs out, so the next test gets 1000 back.
        set_adosize = 1000;
        ScreenTest::TearDown();
    }
    // Types the body lines and runs the definition line.
    std::string define(const char* line, std::initializer_list<const char*> body)
    {
        // The body must be queued first, because the definition reads its lines from the key ring
        // while run_line is still executing.
        type(body);
        return run_line(line);
    }
};

class AdoFiles : public Programs {
protected:
    void SetUp() override
    {
        Programs::SetUp();
        dir_ = temp_path("ado") + "/";
        mkdir(dir_.c_str(), 0700);
        mac_set("S_ADO", dir_.c_str());
    }
    void TearDown() override
    {
        for (const auto& f : files_) remove(f.c_str());
        Programs::TearDown();
        rmdir(dir_.c_str());
    }
    void ado(const std::string& name, const std::string& text)
    {
        std::string path = dir_ + name;
        FILE* f = fopen(path.c_str(), "w");
        // A failed assertion returns from this helper only; the calling test runs on.
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
        files_.push_back(path);
    }
    // An ado-file defining a program whose body holds about bytes bytes.
    void ado_of_size(const std::string& name, int bytes)
    {
        std::string text = "program define " + name + "\n";
        // A line is 8 + 91 + 1 = 100 bytes, so 4000 gives 40 lines; a remainder below 100 is
        // dropped.
        for (int i = 0; i < bytes / 100; ++i) text += "local x " + std::string(91, 'y') + "\n";
        text += "end\n";
        ado(name + ".ado", text);
    }
    bool loaded(const char* name) { return prog_find(name, "", 1) != nullptr; }
    std::string dir_;
    std::vector<std::string> files_;
};

class SearchPath : public AdoFiles {
protected:
    std::string mkdirs(const std::string& sub)
    {
        std::string d = dir_ + sub;
        mkdir(d.c_str(), 0700);
        dirs_.push_back(d);
        return d + "/";
    }
    void TearDown() override
    {
        AdoFiles::TearDown();
        // Reverse order of creation, so that a/k goes before a.
        for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it) rmdir(it->c_str());
    }
    void touch(const std::string& path)
    {
        FILE* f = fopen(path.c_str(), "w");
        if (f) fclose(f);
        files_.push_back(path);
    }
    // Asks for the nth match along the path; a miss becomes a text that compares like a path.
    std::string find(const char* name, const char* ext, int n = 1)
    {
        char out[PATH_MAX_ORVEL];
        return path_find_ado(name, ext, n, out) ? std::string(out) : "<none>";
    }
    std::vector<std::string> dirs_;
};
