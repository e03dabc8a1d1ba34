// Images checked before a document writer takes them: the PDF writer's PNG
// reader stops the program on a damaged file (libpng's errors have no way
// back through it), and neither writer looks past a JPEG's header, so a
// damaged image would stop the program or be embedded as it is. Each file
// is decoded here first, under error handlers of our own.
#pragma once

// Whether the file at path decodes whole as a PNG image; false for a
// damaged, truncated or unreadable one, and for anything that is not a
// regular file (a FIFO, a device, a folder). Nothing is printed.
bool pdf_png_decodes(const char* path);
// The same for a JPEG image; one whose data end before its last row is
// damaged too.
bool pdf_jpeg_decodes(const char* path);
// By the file's first bytes: false for a PNG or JPEG image that does not
// decode or is not a regular file, true for any other file (its reader
// judges it).
bool pdf_image_file_sound(const char* path);
