// What the project pane's properties box shows for a selection, worked
// out without a window: the name, the kind, the location choice, the
// stored and full paths and which buttons work. The box puts it into its
// controls; the texts of the kinds are the box's to look up.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bridges/project/proj_model.h"

enum proj_props_kind : int {
    PROJ_PROPS_KIND_NONE = 0,  // nothing selected
    PROJ_PROPS_KIND_MIXED,     // items of several kinds or descriptions
    PROJ_PROPS_KIND_FILE,      // files: the description, or a plain document
    PROJ_PROPS_KIND_GROUP,
    PROJ_PROPS_KIND_PROJECT,
};

// The location pop-up's item: relative, absolute, none chosen (files that
// differ, or nothing selected), or the "not applicable" item of groups.
enum proj_props_location : int { PROJ_LOC_NONE = -1, PROJ_LOC_RELATIVE = 0, PROJ_LOC_ABSOLUTE = 1, PROJ_LOC_NA = 2 };

struct proj_props_state {
    bool name_enabled = false;
    std::string name;
    bool name_multiple = false;  // placeholder for several items

    proj_props_kind kind = PROJ_PROPS_KIND_NONE;
    std::string description;  // files: the common description, "" for none
    bool description_project = false;  // files: project files the desktop does not describe

    bool location_enabled = false;
    proj_props_location location = PROJ_LOC_NONE;

    bool relative_enabled = false;
    std::string relative_path;
    bool full_enabled = false;
    std::string full_path;

    bool relink_enabled = false;
    bool reveal_enabled = false;
};

// The box for the selected nodes in row order. exists says whether a file
// is at a path; describe gives a file's kind as the desktop names it ("" when
// it has none).
proj_props_state proj_props_for(const std::vector<const proj_tree_node*>& selected,
                                const std::function<bool(const std::string&)>& exists,
                                const std::function<std::string(const std::string&)>& describe);

// Whether the path names a project file (by its extension).
bool proj_props_is_project_file(const std::string& path);
