// Save As of a graph window: formats, their lists and the typed commands.
#include "graph/devices/gdev_saveas.h"

#include <cctype>
#include <cstring>

namespace {

// The live graph's list; a graph without a name is offered it from its
// second entry.
const char* const gs_live[] = {
    "FILE_TYPE_GPH",
    "*.gph",
    "FILE_TYPE_GPH_ASIS",
    "*.gph",
    "FILE_TYPE_PDF",
    "*.pdf",
    "FILE_TYPE_PNG",
    "*.png",
    "FILE_TYPE_GIF",
    "*.gif",
    "FILE_TYPE_JPEG_HIGH_QUALITY",
    "*.jpg",
    "FILE_TYPE_JPEG_MAX_QUALITY",
    "*.jpg",
    "FILE_TYPE_TIFF",
    "*.tif",
    "FILE_TYPE_PS",
    "*.ps",
    "FILE_TYPE_EPS_TIFF_PREVIEW",
    "*.eps",
    "FILE_TYPE_EPS",
    "*.eps",
    nullptr,
};
const char* const gs_plain[] = {"FILE_TYPE_GPH", "*.gph", nullptr};


}  // namespace

// Each entry takes two pointers, label and pattern, so adding 2 drops exactly one entry from the
// front.
const char* const* gw_save_filters(bool named, bool filter)
{
    if (!filter) return gs_plain;
    return named ? gs_live : gs_live + 2;
}

// The named list has one more entry in front, hence the shift d: "a.pdf" is entry 3 there and 2
// otherwise, and gw_save_format_of turns both into GW_SAVE_PDF.
int gw_save_type_from_filename(const char* path, int choice, bool named)
{
    const int d = named ? 1 : 0, i = choice;
    const std::string e = gw_save_extension(path);
    if (e == "gph") return (i == 0 || i == d) ? i + 1 : 1;
    if (e == "pdf") return d + 2;
    if (e == "png") return d + 3;
    if (e == "gif") return d + 4;
    // Two entries share this extension, so the choice is kept when it is one of them; any other
    // choice gives the high quality entry.
    if (e == "jpg" || e == "jpeg") return (i + 1 == d + 5 || i + 1 == d + 6) ? i + 1 : d + 5;
    if (e == "tif" || e == "tiff") return d + 7;
    if (e == "ps") return d + 8;
    // Plain EPS has to be chosen explicitly; otherwise the name gives the entry with the preview.
    if (e == "eps") return i + 1 == d + 10 ? d + 10 : d + 9;
    return i + 1;
}

int gw_save_format_of(int entry, bool named)
{
    const int d = named ? 1 : 0;
    if (entry == 1) return named ? GW_SAVE_LIVE : GW_SAVE_ASIS;
    // Without the shift both lists run alike from the as-is graph (k = 1, format 2) to EPS (k =
    // 10, format 11); an entry outside falls to as-is.
    const int k = entry - d;
    if (k >= 1 && k <= 10) return k + 1;
    return GW_SAVE_ASIS;
}

std::string gw_save_command(int format, const char* graph_name, const std::string& quoted_path, bool exists)
{
    switch (format) {
    case GW_SAVE_LIVE:
        return std::string("graph save ") + graph_name + " " + quoted_path + (exists ? ", replace" : "");
    case GW_SAVE_PS: return "graph export " + quoted_path + ", as(ps)" + (exists ? " replace" : "");
    case GW_SAVE_EPS_PREVIEW:
    case GW_SAVE_EPS:
        // The export commands already have options after the comma, so replace is appended without
        // a second one.
        return "graph export " + quoted_path + ", as(eps) preview(" + (format == GW_SAVE_EPS ? "off" : "on") + ")" +
               (exists ? " replace" : "");
    default: return {};
    }
}

int gw_save_jpeg_quality(int format) { return format == GW_SAVE_JPEG_MAX ? 100 : 90; }

std::string gw_save_extension(const char* path)
{
    // The last component is cut off first, so a dot in a folder name does not count: "/a.b/graph"
    // has no extension.
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    const char* dot = strrchr(base, '.');
    std::string e;
    if (!dot) return e;
    for (const char* p = dot + 1; *p; ++p) e += static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    return e;
}

const char* const* gw_save_export_filters()
{
    // The live list's entries after the two graph files.
    return gs_live + 4;
}
