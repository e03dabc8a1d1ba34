// update all and the single-stage forms: each kind of file (executable,
// utilities, documentation, ado) is a stage that downloads the site's newer
// files into ORVEL/.tmp/KIND, checked against the site's signed checksums,
// and then installs them from there with the target folder locked.
#pragma once
#include <cstdint>
#include <string>

#include "fileio/update/upd_verify.h"

struct upd_all_opts {
    bool force = false, detail = false, exit = false, silent = false, justme = false;
    std::string from;  // a site as normalised, empty for the current one
};
int32_t upd_all(const upd_all_opts& o);

enum upd_kind : int { UPD_ADO, UPD_UTIL, UPD_DOCS, UPD_EXE };
struct upd_stage_opts {
    upd_kind kind = UPD_ADO;
    bool force = false, lettered = false;
    std::string from, into, cls, name;  // into: normalised, empty for the stage's own place
};
// One stage alone, with detail (the update override's forms).
int32_t upd_stage(const upd_stage_opts& o);

// One entry of a contents list.
struct upd_entry {
    std::string source, destination;
};
// The next entry of a contents list (lines of at most 79 bytes used) whose
// level is later than the level (a day number) and whose class words, if
// any, include "zevor"; with url, each '#' of the source becomes "%23".
// 0 with an entry, 1 at the end. With valid, every line read that has a
// level and a name, newer or not, is counted there.
struct file_txt;
int upd_contents_next(file_txt* s, upd_entry* e, double level, bool url, int* valid = nullptr);

// The editions' bundles: ORVEL/NAME.app.
int upd_bundle_exists(const std::string& name);
int32_t upd_bundle_swap(const std::string& name, const std::string& dir, const std::string& bins);
void upd_tree_remove(const std::string& path);
void upd_dir_remove(const std::string& folder);
int32_t upd_dir_ensure(const std::string& folder, const std::string& sub);
