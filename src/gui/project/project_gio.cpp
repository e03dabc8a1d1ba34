/*
 * Asks GIO whether a MIME type has a default application, launches a file URI and moves a file to
 * the Trash; each call frees the strings, objects and errors GIO gave it and reports a failure
 * only by returning false.
 */
#include "gui/project/project_gio.h"

#include <gio/gio.h>

bool project_gio_has_application(const char* mime_type)
{
    gchar* content = g_content_type_from_mime_type(mime_type);
    if (!content) return false;
    GAppInfo* app = g_app_info_get_default_for_type(content, FALSE);
    g_free(content);
    if (!app) return false;
    g_object_unref(app);
    return true;
}

bool project_gio_launch(const char* uri)
{
    GError* err = nullptr;
    const bool ok = g_app_info_launch_default_for_uri(uri, nullptr, &err);
    if (err) g_error_free(err);
    return ok;
}

bool project_gio_trash(const char* path)
{
    if (!path || !*path) return false;
    GFile* f = g_file_new_for_path(path);
    GError* err = nullptr;
    const gboolean ok = g_file_trash(f, nullptr, &err);
    if (err) g_error_free(err);
    g_object_unref(f);
    return ok != FALSE;
}
