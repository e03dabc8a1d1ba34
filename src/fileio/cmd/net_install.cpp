// net install and net get: every file of the package is downloaded and
// compared with what is already there before anything is written; the new
// files are then made beside their destinations and renamed into place, and
// only then is the package recorded in the database. A failure at any
// step puts back what was there and leaves the database as it was; what a
// process ended midway leaves beside the files (each named for its
// process and the installation number) is finished or undone by the next
// start or installation, as the database says (pkg_aside.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_dirs.h"
#include "core/file_door.h"
#include "core/file_txt.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "core/user_files.h"
#include "fileio/cmd/net_state.h"
#include "fileio/file_copy.h"
#include "fileio/pkg/pkg_aside.h"
#include "fileio/pkg/pkg_trk.h"
#include "interp/exec/autoload.h"
#include "interp/syntax/options.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "trelm/builtins/tlb_runtime.h"
#include "trelm/vm/tlv_library.h"

namespace {

// Makes the ado directory with every folder of its path that is missing:
// PLUS lies three folders below the user's configuration folder
// (~/.config/orvel/ado/plus), none of which a new user's first
// installation may find. The folders above the directory's parent are made
// as the program makes its own folder there (private, with its missing
// parents); the parent and the directory are readable by all, as the files
// installed in them are.
void make_ado_dir(const std::string& ado)
{
    std::string dir = ado;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string parent = dir.substr(0, slash);
        const size_t above = parent.rfind('/');
        if (above != std::string::npos && above > 0) user_folder_make(parent.substr(0, above));
        file_mkdir(parent.c_str(), 1);
    }
    file_mkdir(dir.c_str(), 1);
}

// One file on its way into place.
struct staged_file {
    std::string dest;    // where it goes
    std::string staged;  // the new copy beside it
    std::string backup;  // the file it replaces, kept until the end
    std::string marker;  // in place of a backup, when there was no file
    int32_t number = 0;  // the installation number the database gives it (0: none)
    bool placed = false;
};

// Whether the two files hold the same bytes.
bool same_bytes(const std::string& a, const std::string& b, int32_t* rc)
{
    const int fa = open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = open(b.c_str(), O_RDONLY | O_CLOEXEC);
    if (fa < 0 || fb < 0) {
        if (fa >= 0) close(fa);
        if (fb >= 0) close(fb);
        *rc = file_error(603, (fa < 0 ? a : b).c_str());
        return false;
    }
    char x[1024], y[1024];
    bool same = true;
    for (;;) {
        const ssize_t n = read(fa, x, sizeof x);
        const ssize_t m = read(fb, y, sizeof y);
        if (n != m || n < 0 || memcmp(x, y, static_cast<size_t>(n)) != 0) {
            same = false;
            break;
        }
        if (n == 0) break;
    }
    close(fa);
    close(fb);
    return same;
}

// Puts the downloaded copy src (already complete on disk) into the new
// file staged beside its destination, with mode: renamed when both are on
// one file system, else copied.
int32_t fill_staged(const std::string& src, const std::string& staged, mode_t mode)
{
    if (rename(src.c_str(), staged.c_str()) != 0) {
        const int32_t rc = file_copy(src.c_str(), staged.c_str(), FO_WRITE | FO_REPLACE | FO_QUIET);
        if (rc) return file_error(rc == 1 ? 1 : 603, staged.c_str());
    }
    if (chmod(staged.c_str(), mode) != 0) return file_error(603, staged.c_str());
    return 0;
}

// Puts every staged file in its place, keeping what it replaces. The
// staged copies reach the disk first: their write-back is started for all
// of them before the first is waited for, so that the disk takes them
// together.
int32_t place_all(std::vector<staged_file>& files)
{
    std::vector<int> fds;
    for (const staged_file& f : files) {
        const int fd = open(f.staged.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        fds.push_back(fd);
    }
    bool synced = true;
    for (int fd : fds) {
        if (fd < 0 || fsync(fd) != 0) synced = false;
        if (fd >= 0) close(fd);
    }
    if (!synced) return file_error(603, files.front().dest.c_str());
    for (staged_file& f : files) {
        if (access(f.dest.c_str(), F_OK) == 0) {
            f.backup = pkg_aside_link(f.dest, "ovold", f.number);
            if (f.backup.empty()) return file_error(603, f.dest.c_str());
        } else {
            f.marker = pkg_aside_mark(f.dest, f.staged, f.number);
            if (f.marker.empty()) return file_error(603, f.dest.c_str());
        }
        if (rename(f.staged.c_str(), f.dest.c_str()) != 0) return file_error(603, f.dest.c_str());
        f.placed = true;
    }
    return 0;
}

// Undoes place_all: the old files back, the new ones gone.
void put_back(std::vector<staged_file>& files)
{
    for (staged_file& f : files) {
        if (f.placed) {
            if (!f.backup.empty()) rename(f.backup.c_str(), f.dest.c_str());
            else unlink(f.dest.c_str());
        } else if (!f.backup.empty()) {
            unlink(f.backup.c_str());
        }
        if (!f.marker.empty()) unlink(f.marker.c_str());
        if (!f.staged.empty()) unlink(f.staged.c_str());
        f.placed = false;
        f.backup.clear();
        f.marker.clear();
    }
}

void drop_backups(std::vector<staged_file>& files)
{
    for (staged_file& f : files) {
        if (!f.backup.empty()) unlink(f.backup.c_str());
        if (!f.marker.empty()) unlink(f.marker.c_str());
    }
}

std::string install_dest(const std::string& ado, const std::string& other, const pkg_file& f, std::string* sub)
{
    if (f.kind == 1) {
        char buf[64];
        prog_subdir_for(f.name.c_str(), buf);
        *sub = buf;
        return net_join(net_join(ado, buf), f.name);
    }
    sub->clear();
    return other.empty() ? f.name : net_join(other, f.name);
}

int32_t no_action(int32_t rc)
{
    out_text("(no action taken)\n");
    return rc;
}

// Stages the files of one kind beside their destinations.
int32_t stage_kind(const pkg_rec& rec, int kind, const std::string& ado, const std::string& other, int32_t number,
                   std::vector<staged_file>* out, bool noisy)
{
    for (const pkg_file& f : rec.files) {
        if (f.kind != kind) continue;
        if (f.tmp.empty()) {
            if (noisy) {
                out_spaces(6);
                out_text("skipping ");
                net_hilite(2, f.name);
                out_text(" (already exists and the same)\n");
            }
            continue;
        }
        std::string sub;
        staged_file s;
        s.dest = install_dest(ado, other, f, &sub);
        if (noisy) {
            out_spaces(6);
            out_text("copying  ");
            net_hilite(2, f.name);
            out_text("\n");
            out_flush();
        }
        s.number = number;
        s.staged = pkg_aside_new(s.dest, "ovnew", number);
        if (s.staged.empty()) return file_error(603, s.dest.c_str());
        out->push_back(s);
        const mode_t mode = net_ext(f.name) == ".plugin" ? 0755 : 0644;
        if (int32_t rc = fill_staged(f.tmp, out->back().staged, mode)) return rc;
    }
    return 0;
}

}  // namespace

int32_t net_install(tok_cursor* cur, cmd_ctx& ctx, bool install)
{
    net_state& st = net_st();
    const bool results = net_in_results();
    if (!results) {
        out_text("\n");
        net_divider(2);
        net_hilite(2, install ? "package installation" : "copying of ancillary files");
        out_text("\n");
        net_divider(2);
        out_text("\n");
    }
    std::string site, name;
    if (int32_t rc = net_pkg_arg(cur, &site, &name)) return rc;
    if (!results) {
        out_text("package name:  ");
        net_hilite(2, net_pkg_bare(name));
        out_text("\n");
    }
    const syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                            .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                            .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(cur, &ctx.syn, spec)) return rc;
    syn_block* b = &ctx.syn;
    const bool all = syn_opt_onoff(b, "all", 3, 0) != 0;
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    const bool force = syn_opt_onoff(b, "force", 5, 0) != 0;
    char from[PATH_MAX_ORVEL] = "";
    if (site.empty()) syn_opt_string(b, "from", 4, from, sizeof from);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (from[0]) site = net_unquote(from);
    if (int32_t rc = net_site_open(site.empty() ? net_current_site() : site, false)) return rc;
    if (!results) {
        out_spaces(8);
        out_text("from:  ");
        net_hilite(2, net_current_site());
        out_text("\n\n");
    }
    const std::string ado = net_expand(net_ado_dir());
    const std::string other = net_expand(st.other_dir);
    pkg_rec rec;
    if (int32_t rc = pkg_load(name, &rec)) return rc;
    // The kinds wanted: installation files (1), ancillary files (0), or both.
    std::vector<pkg_file> kept;
    for (pkg_file& f : rec.files)
        if (all || f.kind == (install ? 1 : 0)) kept.push_back(f);
    rec.files = kept;
    if (rec.files.empty()) {
        out_text(install ? "nothing to install\n" : "nothing to copy\n");
        return 0;
    }
    const std::string bare = net_pkg_bare(rec.name);
    out_text("checking ");
    net_hilite(2, bare);
    out_text(" consistency and verifying not already installed...\n");
    out_flush();
    // An installation file goes where uninstalling can remove it again: its
    // folder, links followed, inside the ado folder; checked before anything
    // is written.
    for (const pkg_file& f : rec.files) {
        if (f.kind != 1) continue;
        char sub[64];
        const std::string local = net_lower(prog_path_base(f.name.c_str()));
        prog_subdir_for(local.c_str(), sub);
        const std::string entry = net_join(sub, local);
        if (!net_entry_inside(ado, entry)) return no_action(net_outside_error(net_join(ado, entry)));
    }
    // Every file is downloaded before anything is compared or written.
    for (pkg_file& f : rec.files) {
        if (break_flag) return no_action(1);
        char tmp[PATH_MAX_ORVEL];
        util_tmpfile_new(tmp);
        const std::string url = net_join(net_current_site(), f.remote.empty() ? f.name : f.remote);
        // Installed under its last component in lower case; a text file's
        // line ends become LF.
        const std::string local = net_lower(prog_path_base(f.name.c_str()));
        int32_t rc = net_special_refused(url, false);
        // A local site's file is the site's: a link leading out of it (to a
        // file of the user's elsewhere) is refused as a damaged site.
        if (rc == 0 && !prog_is_url(url.c_str()) && !net_path_inside(net_current_site(), url, true))
            rc = file_error(603, url.c_str());
        if (rc == 0) rc = file_copy_unsynced(url.c_str(), tmp, FO_WRITE);
        if (rc == 0 && prog_ext_is_text(local.c_str())) {
            char text[PATH_MAX_ORVEL];
            util_tmpfile_new(text);
            rc = copytextfile(tmp, text, 1);
            unlink(tmp);
            str_lcopy(tmp, text, sizeof tmp);
        }
        if (rc) {
            unlink(tmp);
            out_ovtx_reset();
            out_text("could not copy ");
            net_hilite(2, url);
            out_text("\n");
            return no_action(rc);
        }
        f.tmp = tmp;
        f.name = local;
    }
    // What an installation or uninstall ended midway left in these trees
    // is settled before they are compared.
    pkg_reclaim(ado);
    pkg_reclaim(other.empty() ? "." : other, false);
    bool differ = false;
    for (pkg_file& f : rec.files) {
        if (break_flag) return no_action(1);
        std::string sub;
        const std::string dest = install_dest(ado, other, f, &sub);
        if (access(dest.c_str(), F_OK) != 0) continue;
        int32_t rc = 0;
        const bool same = !force && same_bytes(dest, f.tmp, &rc);
        if (rc) return no_action(rc);
        if (same) {
            unlink(f.tmp.c_str());
            f.tmp.clear();
            continue;
        }
        if (!differ) {
            out_text("\n");
            out_text(replace || force ? "the following files will be replaced:\n"
                                      : "the following files already exist and are different:\n");
            differ = true;
        }
        out_spaces(4);
        if (replace || force) net_hilite(2, dest);
        else if (results) net_error(dest, 0);
        else out_ovtx(("{ado dir, find(\"" + f.name + "\"):" + dest + "}").c_str());
        out_text("\n");
    }
    if (differ && !replace && !force) {
        out_text("\n");
        net_error("no files installed or copied\n", 0);
        if (!results) {
            out_text("Possible things to do:\n");
            out_ovtx("    1.  {back:Forget it}\n");
            out_text("        (best choice if any of the above files were written by you and just\n");
            out_text("        happen to have the same name or you do not want the originals changed)\n");
            out_ovtx(("    2.  {ado dir, find(\"" + bare + "\"):Look for an already-installed package of the same name}\n").c_str());
            out_text("        (which you might then choose to uninstall)\n");
            out_text("    3.  Search installed packages for the duplicate file(s) by clicking\n");
            out_text("        on the file names above\n");
            out_ovtx(("    4.  {net install " + bare + ", replace:Force installation replacing already-installed files}\n").c_str());
            out_text("        (if this is an update, this would be a safe choice; you will end\n");
            out_text("        up with the original and the update apparently installed, but it\n");
            out_text("        doesn't matter; you can even uninstall the original later)\n");
        }
        return no_action(602);
    }
    out_ovtx_reset();
    int towrite[2] = {0, 0};
    for (const pkg_file& f : rec.files)
        if (!f.tmp.empty()) ++towrite[f.kind];
    if (!towrite[0] && !towrite[1]) {
        out_text("all files already exist and are up to date.\n");
        if (!results) net_divider(2);
        return 0;
    }
    // The directories.
    bool made_ado = false;
    for (const pkg_file& f : rec.files) {
        if (f.tmp.empty() || f.kind != 1) continue;
        if (!made_ado) {
            make_ado_dir(ado);
            made_ado = true;
        }
        std::string sub;
        install_dest(ado, other, f, &sub);
        const std::string subdir = net_join(ado, sub);
        file_mkdir(subdir.c_str(), 1);
        if (int32_t rc = file_dir_writable(subdir.c_str(), 1)) return rc;
    }
    if (towrite[0])
        if (int32_t rc = file_dir_writable(other.empty() ? "." : other.c_str(), 1)) return rc;
    prog_discard_all();
    bool mlib = false;
    for (const pkg_file& f : rec.files)
        if (!f.tmp.empty() && net_ext(f.name) == ".mlib") mlib = true;
    if (towrite[1]) {
        if (int32_t rc = file_dir_lock(ado.c_str(), 1)) return rc;
        const bool breaks = tlb_breakintr_switch(false);
        out_text(("installing into " + ado + "...\n").c_str());
        out_flush();
        std::vector<staged_file> staged;
        // The number the database gives the package marks what is set
        // aside on the way, so that what a process ended midway left can
        // be judged against the database.
        const int32_t number = trk_next_serial(ado);
        int32_t rc = number > 0 ? 0 : file_error(603, trk_path(ado).c_str());
        if (rc == 0) rc = stage_kind(rec, 1, ado, other, number, &staged, false);
        if (rc == 0) rc = place_all(staged);
        if (rc == 0) {
            // The database lists every installation file, written or found the same.
            pkg_rec entry = rec;
            entry.files.clear();
            for (const pkg_file& f : rec.files) {
                if (f.kind != 1) continue;
                pkg_file e = f;
                std::string sub;
                install_dest(ado, other, f, &sub);
                e.name = sub + "/" + f.name;
                entry.files.push_back(e);
            }
            rc = trk_add(ado, &entry);
        }
        if (rc) put_back(staged);
        else drop_backups(staged);
        file_dir_unlock(ado.c_str());
        tlb_breakintr_switch(breaks);
        if (rc) return rc;
        out_text("installation complete.\n");
        out_flush();
        if (mlib) tl_mlib_index_refresh();
    }
    if (towrite[0]) {
        out_text("\ncopying into ");
        if (other.empty()) out_text("current directory");
        else net_hilite(2, other);
        out_text("...\n");
        out_flush();
        std::vector<staged_file> staged;
        int32_t rc = stage_kind(rec, 0, ado, other, 0, &staged, true);
        if (rc == 0) rc = place_all(staged);
        if (rc) {
            put_back(staged);
            return rc;
        }
        drop_backups(staged);
        out_text("ancillary files successfully copied.\n");
        out_flush();
    }
    out_ovtx_reset();
    if (!results) net_divider(2);
    return 0;
}
