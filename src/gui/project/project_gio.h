// The desktop's registered applications and its Trash, reached through GIO (kept apart
// from Qt's headers, whose keywords GIO's headers use as names).
#pragma once

// Whether an application is registered as the default for the MIME type.
bool project_gio_has_application(const char* mime_type);
// Opens the file URI in its default application; false when it could not.
bool project_gio_launch(const char* uri);
// Moves the file to the desktop's Trash (where the file manager can put
// it back); false when it stays where it is.
bool project_gio_trash(const char* path);
