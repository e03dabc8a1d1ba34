// The state and the shared pieces of the package commands net, ado and
// news: the current site with its table of contents, the ado and other
// directories, the markup forms of the package pages, the package argument
// and the package loader and page.
#pragma once
#include <cstdint>
#include <string>

#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "fileio/pkg/pkg_rec.h"

struct net_state {
    std::string site;  // the current site; the maker's package site at first
    bool site_set = false;
    bool loaded = false;
    net_toc toc;
    std::string ado_dir;
    bool ado_set = false;
    std::string other_dir;
    bool other_set = false;
    bool viewer_mode = false;
    // What a Viewer page asks of the net or ado command it runs, taken (and
    // put back to these defaults) by that command: whether installs and
    // uninstalls run, and which forms of ado it takes (1 listing and
    // describe, 2 uninstall only, 3 all).
    bool page_allow = true;
    int page_ado_mode = 3;
    // The sites of the Viewer's net pages, newest at site_newest (-1 before
    // the first); a page's id is its slot plus 2.
    static constexpr int SITE_HISTORY = 20;
    std::string site_history[SITE_HISTORY];
    int site_newest = -1;
};
net_state& net_st();

// True when the output goes to the Results window rather than a page.
bool net_in_results();
// The current site (the maker's package site until one is chosen).
const std::string& net_current_site();

// Downloaded markup is rendered with its command and Trelm links of the
// kinds that confirm before they run, for the life of the guard.
struct net_link_guard {
    net_link_guard();
    ~net_link_guard();
    net_link_guard(const net_link_guard&) = delete;
    net_link_guard& operator=(const net_link_guard&) = delete;
    uint8_t cmd_type, trelm_type;
    void* stream;
};

// A file or site argument: not empty and at most 5,286 bytes; 0, or 198
// after the message (on a page the long one that shows the argument).
int32_t net_arg_check(const std::string& a);

// Markup forms by format version: version 1 the old forms, later ones ovtx.
void net_divider(int v);
void net_hilite(int v, const std::string& text);
void net_link(int v, const char* cmd, const std::string& args, const std::string& text);
void net_page_start(int v);
// An option's text without its double quotes (simple or compound).
std::string net_unquote(const char* text);
// Prints text at the error level and returns rc.
int32_t net_error(const std::string& text, int32_t rc);

// A site or directory as typed: the system-directory words and a leading
// "~" expanded.
std::string net_expand(const std::string& text);
// "dir" joined with "name" by "/".
std::string net_join(const std::string& dir, const std::string& name);
// Makes a site current (downloading its table of contents when it is not
// the loaded one) and, with show, prints that table.
int32_t net_site_open(const std::string& text, bool show);
// The package argument of describe, install and get: a package name, or
// the URL or absolute path of a package file (site filled in then). The
// name comes back with its extension. 0 or 198.
int32_t net_pkg_arg(tok_cursor* cur, std::string* site, std::string* name);
// A package name completed with ".pkg" unless it has an extension.
std::string net_pkg_ext(const std::string& name);
// A package file name without its ".pkg", as packages are shown.
std::string net_pkg_bare(const std::string& name);
// The extension (with its dot) of the last component of a path or URL, or
// "" when it has none.
std::string net_ext(const std::string& path);
// Checks a package name: 0 or 198.
int32_t net_pkg_name(const std::string& name);
bool net_pkg_name_ok(const std::string& name);
// The ado directory in force ("PLUS" expanded until one is set).
std::string net_ado_dir();
// Fetches name from the current site and reads it. 0 or the rc after the
// "could not load" line.
int32_t pkg_load(const std::string& name, pkg_rec* rec);
// A local file of a site that is there but not a regular file (a FIFO or a
// device would block the copy): 603 after the file door's message (none
// when quiet); 0 for a URL, a regular file or a missing one (the copy
// reports that).
int32_t net_special_refused(const std::string& url, bool quiet);
// Whether path lies inside the folder root once every link is followed:
// the whole path (follow_last), or its folder (the last step may be a link
// that is itself the entry). A path whose folder is not there reaches
// nothing and counts as inside.
bool net_path_inside(const std::string& root, const std::string& path, bool follow_last);
// Whether the entry name (a path below dir) names a file dir holds: its
// last step a name, not a folder, and its folder, every link followed,
// inside dir. Installing and uninstalling apply this one rule.
bool net_entry_inside(const std::string& dir, const std::string& name);
// Says that a package's file (shown as given) is not inside its folder; 603.
int32_t net_outside_error(const std::string& shown);
// The package page (flags: 1 full page, 2 with the date, 4 with the install
// and get instructions, 8 without the entry number, 16 a one-line entry
// with a describe link, 32 with the uninstall link). 1 after Break.
int32_t pkg_show(const pkg_rec& rec, int flags);
// Today as "dd Mon yyyy".
std::string net_today();
// Folds ASCII letters to lower case.
std::string net_lower(const std::string& s);

// The subcommands that live with their own engines.
int32_t net_install(tok_cursor* cur, cmd_ctx& ctx, bool install);
int32_t ado_main(tok_cursor* cur, cmd_ctx& ctx, int mode, bool allowed);
int32_t ado_uninstall(tok_cursor* cur, cmd_ctx& ctx);
int32_t news_show();
int32_t net_search_cmd(tok_cursor* cur, cmd_ctx& ctx);

// The Viewer's pages of net, ado and remote files (net_viewer.cpp).
uint32_t net_viewer_run(char* text, int cap, int allow);
void net_viewer_site(uint32_t id);
void ado_viewer_run(const char* text, int uninstall, int allow);
void net_remote_help(const char* text);
int32_t view_file(const char* text);
void view_request_echo(const char* text);

int32_t cmd_net(cmd_ctx& ctx);
int32_t cmd_ado(cmd_ctx& ctx);
int32_t cmd_news(cmd_ctx& ctx);
