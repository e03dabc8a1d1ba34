#include "gui/cmd/sem/sem_files.h"

#include <vector>

#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_saveas.h"

namespace {

const char* const sf_diagram_only[] = {"FILE_TYPE_OVSEM", "*.ovsem", nullptr};

}  // namespace

const char* const* sem_file_types(bool full)
{
    if (!full) return sf_diagram_only;
    // The diagram, then the formats the graph windows export.
    static const std::vector<const char*> types = [] {
        std::vector<const char*> v(sf_diagram_only, sf_diagram_only + 2);
        for (const char* const* p = gw_save_export_filters(); *p; ++p) v.push_back(*p);
        v.push_back(nullptr);
        return v;
    }();
    return types.data();
}

int sem_type_from_filename(const char* path, int item)
{
    // A known extension wins over the pop-up: a ".jpg" is never the maximum
    // quality and an ".eps" always has its preview, whatever was picked.
    const std::string e = gw_save_extension(path ? path : "");
    if (e == "ovsem") return SEM_FILE_DIAGRAM;
    if (e == "pdf") return SEM_FILE_PDF;
    if (e == "png") return SEM_FILE_PNG;
    if (e == "gif") return SEM_FILE_GIF;
    if (e == "jpg" || e == "jpeg") return SEM_FILE_JPEG_HIGH;
    if (e == "tif" || e == "tiff") return SEM_FILE_TIFF;
    if (e == "ps") return SEM_FILE_PS;
    if (e == "eps") return SEM_FILE_EPS_PREVIEW;
    return item + 1;
}

bool sem_type_is_diagram(int type) { return type < SEM_FILE_PDF || type > SEM_FILE_EPS; }

int sem_type_bitmap_format(int type)
{
    switch (type) {
    case SEM_FILE_PNG: return GW_IMAGE_PNG;
    case SEM_FILE_GIF: return GW_IMAGE_GIF;
    case SEM_FILE_JPEG_HIGH:
    case SEM_FILE_JPEG_MAX: return GW_IMAGE_JPEG;
    case SEM_FILE_TIFF: return GW_IMAGE_TIFF;
    default: return -1;
    }
}

int sem_type_jpeg_quality(int type)
{
    return gw_save_jpeg_quality(type == SEM_FILE_JPEG_MAX ? GW_SAVE_JPEG_MAX : GW_SAVE_JPEG_HIGH);
}

std::string sem_export_command(int type, const std::string& quoted_path, bool exists)
{
    // The graph windows type the same lines for these formats.
    switch (type) {
    case SEM_FILE_PS: return gw_save_command(GW_SAVE_PS, "", quoted_path, exists);
    case SEM_FILE_EPS_PREVIEW: return gw_save_command(GW_SAVE_EPS_PREVIEW, "", quoted_path, exists);
    case SEM_FILE_EPS: return gw_save_command(GW_SAVE_EPS, "", quoted_path, exists);
    default: return {};
    }
}
