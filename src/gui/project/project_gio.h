// The desktop's registered applications, reached through GIO (kept apart
// from Qt's headers, whose keywords GIO's headers use as names).
#pragma once

// Whether an application is registered as the default for the MIME type.
bool project_gio_has_application(const char* mime_type);
// Opens the file URI in its default application; false when it could not.
bool project_gio_launch(const char* uri);
