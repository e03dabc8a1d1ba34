#include "graph/cmd/translate_print.h"

#include <unistd.h>

#include <vector>

#include "core/output.h"
#include "core/temp_names.h"
#include "interp/shell.h"

int32_t tr_spool_file(std::string* path)
{
    char name[4200];
    util_tmpfile_new(name);
    const int fd = util_tmpfile_create(name);
    if (fd < 0) {
        out_level_scope lv(OUT_ERROR);
        out_textf("file %s could not be opened\n", name);
        return 603;
    }
    close(fd);
    *path = name;
    return 0;
}

int32_t tr_spool(const std::string& path)
{
    int status = 0;
    const int32_t rc = shell_run_argv({"lp", path}, &status);
    unlink(path.c_str());
    if (rc) return rc;  // Break, or no process at all (already told)
    if (status == 0) return 0;
    const long why = status < 0 ? -static_cast<long>(status) : status;
    out_level_scope lv(OUT_ERROR);
    out_textf("Unable to print; system error=%ld\n", why);
    return 691;
}
