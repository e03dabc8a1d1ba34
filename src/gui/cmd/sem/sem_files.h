// The files a SEM diagram is saved as: the diagram itself, a PDF, four
// bitmap formats, PostScript and EPS. The save panel's type pop-up lists
// them (or the diagram alone); a file name's extension decides over the
// pop-up; PostScript and EPS are written by a typed "graph export". The
// canvas chooses and writes; this half only decides, so that units and
// the terminal's stand-in reach the same rules.
#pragma once
#include <string>

// The type codes: the pop-up item's index plus 1.
enum sem_file_type : int {
    SEM_FILE_DIAGRAM = 1,
    SEM_FILE_PDF,
    SEM_FILE_PNG,
    SEM_FILE_GIF,
    SEM_FILE_JPEG_HIGH,
    SEM_FILE_JPEG_MAX,
    SEM_FILE_TIFF,
    SEM_FILE_PS,
    SEM_FILE_EPS_PREVIEW,
    SEM_FILE_EPS,
};

// The pop-up's list: label key and pattern in turn, ended by a null; the
// full list offers every type, the short one the diagram alone.
const char* const* sem_file_types(bool full);

// The type a path is saved as when pop-up item (0-based) was chosen: the
// extension, in lower case, decides ("jpg" and "jpeg" the high-quality
// JPEG, "eps" EPS with a preview), else the item does.
int sem_type_from_filename(const char* path, int item);

// Whether a type is written as the diagram (anything outside the exports).
bool sem_type_is_diagram(int type);

// The bitmap format of gdev_cairo (GW_IMAGE_*) of a bitmap type, else -1;
// and the JPEG quality of a type (90, or 100 for the maximum).
int sem_type_bitmap_format(int type);
int sem_type_jpeg_quality(int type);

// The line typed for PostScript and EPS (quoted_path: the path already
// quoted for a command line; exists: " replace" is added); empty for the
// other types.
std::string sem_export_command(int type, const std::string& quoted_path, bool exists);
