// No Qt here: GLib's headers use names Qt defines as macros.
#include "gui/project/proj_trash.h"

#include <gio/gio.h>

bool proj_trash_file(const std::string& path)
{
    if (path.empty()) return false;
    GFile* f = g_file_new_for_path(path.c_str());
    GError* err = nullptr;
    const gboolean ok = g_file_trash(f, nullptr, &err);
    if (err) g_error_free(err);
    g_object_unref(f);
    return ok != FALSE;
}
