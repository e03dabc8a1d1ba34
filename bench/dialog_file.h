// A dialog definition file for the dialog benchmarks: TABS tabs of
// CONTROLS controls each (check boxes and edit fields in turn), written
// once into a scratch folder that is put on the ado-path and removed when
// the run ends. The engine must be started first.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_engine.h"
#include "interp/macro/macro.h"

namespace bench {

struct dialog_file {
    std::string dir, path;
    // buttons: the lines between POSITION and the first tab; tail: the
    // lines after the last tab.
    dialog_file(const char* name, int tabs, int controls, const char* buttons, const char* tail)
    {
        char tmpl[] = "/tmp/orvel-dlgbench-XXXXXX";
        must(mkdtemp(tmpl) != nullptr, "scratch folder");
        dir = tmpl;
        path = dir + "/" + name + ".dlg";
        FILE* f = fopen(path.c_str(), "w");
        must(f != nullptr, path.c_str());
        fprintf(f, "VERSION 14.2\nPOSITION . . 400 200\n%s", buttons);
        for (int t = 0; t < tabs; ++t) {
            fprintf(f, "DIALOG tab%d, title(\"Tab %d\")\nBEGIN\n", t, t);
            for (int c = 0; c < controls; ++c) {
                if (c % 2) fprintf(f, "  EDIT ed%d 10 +20 100 ., label(\"Field %d\") default(x%d) option(o%d)\n", c, c, c, c);
                else fprintf(f, "  CHECKBOX ck%d 10 +20 200 ., label(\"Check %d\") option(opt%d) default(1)\n", c, c, c);
            }
            fprintf(f, "END\n");
        }
        fprintf(f, "%s", tail);
        fclose(f);
        mac_set("S_ADO", dir.c_str());
    }
    ~dialog_file()
    {
        unlink(path.c_str());
        rmdir(dir.c_str());
    }
    dialog_file(const dialog_file&) = delete;
    dialog_file& operator=(const dialog_file&) = delete;
};

}  // namespace bench
