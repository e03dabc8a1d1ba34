// What a Save As of a graph window writes: the format lists its panel
// offers, the format a name and the chosen list entry give, and the command
// typed for the formats the engine writes (live graph files, PostScript,
// EPS). Qt-free; the window quotes the path and runs the panel.
#pragma once
#include <string>

// The output formats.
enum gw_save_format : int {
    GW_SAVE_LIVE = 1,
    GW_SAVE_ASIS,
    GW_SAVE_PDF,
    GW_SAVE_PNG,
    GW_SAVE_GIF,
    GW_SAVE_JPEG_HIGH,
    GW_SAVE_JPEG_MAX,
    GW_SAVE_TIFF,
    GW_SAVE_PS,
    GW_SAVE_EPS_PREVIEW,
    GW_SAVE_EPS,
};

// The extension after the last "." of the path's last component, in lower
// case; empty without one.
std::string gw_save_extension(const char* path);

// The panel's list: label key and pattern in turn, ended by a null. A graph
// with a name (a live graph) is offered the live format first; without the
// format filter only the graph file is offered.
const char* const* gw_save_filters(bool named, bool filter);
// The picture and PostScript formats of that list, PDF to EPS, in its order.
const char* const* gw_save_export_filters();

// The 1-based entry of the list shown (named: the live list) that path is
// saved as when entry choice (0-based) was chosen: the name's extension
// decides, else the choice does.
int gw_save_type_from_filename(const char* path, int choice, bool named);
// The format of a 1-based entry of the list shown.
int gw_save_format_of(int entry, bool named);

// The command the engine runs for a live graph file, PostScript or EPS
// (quoted_path: the path already quoted for a command line; exists: the
// file is there, so it is replaced); empty for the other formats.
std::string gw_save_command(int format, const char* graph_name, const std::string& quoted_path, bool exists);

// The compression factor of a JPEG format, as libjpeg's quality.
int gw_save_jpeg_quality(int format);
