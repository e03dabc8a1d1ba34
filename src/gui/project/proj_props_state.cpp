/*
 * Works out what the properties box shows from the selected nodes, with the file system and the
 * desktop reached only through the two functions passed in. proj_props_for starts from a state
 * with everything off and runs two passes over the nodes: fill_controls sets the name, paths,
 * location and buttons, and fill_kind sets the kind and description. Both passes skip nodes
 * without an item and stop early once the answer is settled.
 */
#include "gui/project/proj_props_state.h"

#include "gui/project/proj_edit_rules.h"

namespace {

// The first pass: name, paths, location and buttons.
void fill_controls(proj_props_state& st, const std::vector<const proj_tree_node*>& selected,
                   const std::function<bool(const std::string&)>& exists)
{
    // Counts every selected node, including those without an item that the loop skips.
    const bool one = selected.size() == 1;
    for (const proj_tree_node* n : selected) {
        if (!n || !n->item) continue;
        const proj_item& it = *n->item;
        // 0 is a file, 1 a group and 2 the project, as the switch in fill_kind maps them.
        const int32_t type = it.item_type();
        if (one) {
            st.name = it.name();
            st.name_enabled = !st.name.empty();
            if (type == 0) {
                // A file with an absolute path can always be relinked and leaves the stored path
                // field off; a relative one needs a stored path for both.
                if (it.is_file_path_relative()) {
                    const std::string stored = it.file_path();
                    if (!stored.empty()) {
                        st.relative_enabled = true;
                        st.relative_path = stored;
                        st.relink_enabled = true;
                    }
                } else {
                    st.relink_enabled = true;
                }
            }
            if (type == 0 || type == 2) {
                const std::string full = it.absolute_file_path();
                if (!full.empty()) {
                    st.full_enabled = true;
                    st.full_path = full;
                    // The full path is shown even when the file is gone; only the reveal button
                    // depends on its existence.
                    st.reveal_enabled = exists(full);
                }
            }
        } else {
            st.name_multiple = true;
        }
        // One group or project settles the location for the whole selection. It overrides what
        // earlier files set, and the return keeps later files from turning the location on again:
        // a relative file followed by a group ends disabled at PROJ_LOC_NA.
        if (type == 1 || type == 2) {
            st.location_enabled = false;
            st.location = PROJ_LOC_NA;
            st.relink_enabled = false;
            st.reveal_enabled = proj_is_project_node(n);
            return;
        }
        const proj_props_location here = it.is_file_path_relative() ? PROJ_LOC_RELATIVE : PROJ_LOC_ABSOLUTE;
        // location_enabled also tells whether a file has been seen yet. The first file sets the
        // location and later ones are compared with it: relative, relative, absolute ends at
        // PROJ_LOC_NONE.
        if (!st.location_enabled) {
            st.location_enabled = true;
            st.location = here;
        } else if (st.location != here) {
            st.location = PROJ_LOC_NONE;
            return;
        }
    }
}

// A file's description, and whether it is the project text that stands in
// for a project file the desktop does not describe.
struct description {
    std::string text;
    bool project = false;
    bool empty() const { return text.empty() && !project; }
    bool operator==(const description&) const = default;
};

description file_description(const proj_item& it, const std::function<std::string(const std::string&)>& describe)
{
    const std::string full = it.absolute_file_path();
    if (full.empty()) return {};
    description d{describe(full), false};
    // The flag stands in for a text, because the texts of the kinds are looked up by the box.
    if (d.text.empty() && proj_props_is_project_file(full)) d.project = true;
    return d;
}

// The second pass: the kind all the selected items share.
void fill_kind(proj_props_state& st, const std::vector<const proj_tree_node*>& selected,
               const std::function<std::string(const std::string&)>& describe)
{
    int common = -1;
    description first;
    bool described = false;
    for (const proj_tree_node* n : selected) {
        if (!n || !n->item) continue;
        const int32_t type = n->item->item_type();
        if (common == -1) {
            common = type;
        } else if (type != common) {
            st.kind = PROJ_PROPS_KIND_MIXED;
            return;
        }
        // Groups and projects need only the same type; descriptions are compared for files alone.
        if (common != 0) continue;
        const description d = file_description(*n->item, describe);
        // The first file with a description sets the one the later files must equal.
        if (!described) {
            if (!d.empty()) {
                first = d;
                described = true;
            }
        } else if (!(d == first)) {
            st.kind = PROJ_PROPS_KIND_MIXED;
            return;
        }
    }
    switch (common) {
    case 0:
        st.kind = PROJ_PROPS_KIND_FILE;
        st.description = first.text;
        st.description_project = first.project;
        break;
    case 1: st.kind = PROJ_PROPS_KIND_GROUP; break;
    case 2: st.kind = PROJ_PROPS_KIND_PROJECT; break;
    // Reached with -1, when no selected node had an item.
    default: st.kind = PROJ_PROPS_KIND_NONE; break;
    }
}

}  // namespace

bool proj_props_is_project_file(const std::string& path)
{
    return proj_path_extension(path) == "ovpr";
}

proj_props_state proj_props_for(const std::vector<const proj_tree_node*>& selected,
                                const std::function<bool(const std::string&)>& exists,
                                const std::function<std::string(const std::string&)>& describe)
{
    proj_props_state st;
    if (selected.empty()) return st;
    // The passes write different fields of the state, so neither depends on the other having run.
    fill_controls(st, selected, exists);
    fill_kind(st, selected, describe);
    return st;
}
