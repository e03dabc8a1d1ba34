// A Viewer page's filler: the output of the request runs into the record's
// page instead of the Results window.
#pragma once
#include <cstdint>

#include "help/text_window.h"

// Fills w's page for a page request of the kind with its target: nonzero
// on success (for a package page, the package browser's state). Help pages
// (12) and search results (14) are filled here, the pages of the package
// and update commands through view_pkg_pages. A package page may rewrite
// its target (VIEW_TARGET_MAX + 1 bytes) into the request that makes the
// same page again: a move between sites becomes a "from" of the site
// reached, so that refreshing the page does not move again.
uint32_t view_fill(wininfodf* w, int kind, char* target, int flag);

// The pages of the package and update commands, which live above this
// layer. Filled by: fileio_cmd_install; an empty slot leaves its page
// unfilled (the request fails as an unknown page does).
struct view_pkg_pages_t {
    // A net page (news too, with the text "news"); allow: installs and
    // uninstalls run (the page before was a net page). The page's id in the
    // package browser's site history, never 0. May rewrite text (cap bytes).
    uint32_t (*net)(char* text, int cap, int allow) = nullptr;
    // A net page with that id is shown again: its site becomes current.
    void (*net_site)(uint32_t id) = nullptr;
    // An ado page: the listing and descriptions, or (uninstall) only the
    // uninstall of an uninstall link, which runs when allowed (the page
    // before was an ado page).
    void (*ado)(const char* text, int uninstall, int allow) = nullptr;
    // The help file of a package on its site.
    void (*remote_help)(const char* text) = nullptr;
    // A file (or URL) shown as a page: 0 or the return code.
    int32_t (*file)(const char* text) = nullptr;
    // An update page: the update command run on the words after update.
    int (*update)(const char* text) = nullptr;
};
extern view_pkg_pages_t view_pkg_pages;
