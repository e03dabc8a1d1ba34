/*
 * Turns a packed 24-bit RGB picture, rows from the top down with no padding between them, into a
 * GIF, TIFF or JPEG on an open descriptor. Each encoder stands alone and returns 0, or 693 when
 * encoding or writing fails. GIF and TIFF write through a duplicate that their library closes, so
 * the caller's descriptor stays open but, sharing one file offset, moves on; JPEG is built in
 * memory and then written to the descriptor itself.
 */
#include "graph/devices/gdev_encode.h"

#include <cstdio>
// jpeglib.h needs FILE declared before it.
#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/io_full.h"

namespace {

// The encoders close what they were given: each gets its own descriptor.
int gw_dup(int fd) { return dup(fd); }

}  // namespace

int32_t gw_encode_gif(int fd, const uint8_t* rgb, int32_t width, int32_t height)
{
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<GifByteType> idx(n);
    // The image's own colours when there are at most 256 of them, else a
    // uniform cube of 216.
    std::unordered_map<uint32_t, int> seen;
    // A colour's position here is its pixel index, so entries are only appended while the exact
    // pass runs.
    std::vector<GifColorType> pal;
    bool exact = true;
    for (size_t i = 0; i < n && exact; ++i) {
        const uint32_t k = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
        auto it = seen.find(k);
        if (it == seen.end()) {
            // Tested only for a colour not yet seen, so a picture of exactly 256 colours stays
            // exact and the 257th ends the pass.
            if (pal.size() == 256) {
                exact = false;
                break;
            }
            it = seen.emplace(k, static_cast<int>(pal.size())).first;
            pal.push_back({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
        }
        idx[i] = static_cast<GifByteType>(it->second);
    }
    if (!exact) {
        pal.clear();
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    pal.push_back({static_cast<GifByteType>(r * 51), static_cast<GifByteType>(g * 51),
                                   static_cast<GifByteType>(b * 51)});
        // Overwrites every index, including those the abandoned exact pass had set. Adding 25
        // rounds to the nearest multiple of 51: 25 gives level 0, 26 gives 1 and 255 gives 5, so
        // white becomes 5 * 36 + 5 * 6 + 5 = 215, the cube's last entry.
        for (size_t i = 0; i < n; ++i) {
            const int r = (rgb[3 * i] + 25) / 51, g = (rgb[3 * i + 1] + 25) / 51, b = (rgb[3 * i + 2] + 25) / 51;
            idx[i] = static_cast<GifByteType>(r * 36 + g * 6 + b);
        }
    }
    int bits = 1;
    while ((1 << bits) < static_cast<int>(pal.size())) ++bits;
    // A GIF colour table must hold a power of two entries, so black pads it: 5 colours give bits =
    // 3 and 8 entries, the cube's 216 give 256.
    pal.resize(static_cast<size_t>(1) << bits, GifColorType{0, 0, 0});
    const int d = gw_dup(fd);
    if (d < 0) return 693;
    int err = 0;
    GifFileType* g = EGifOpenFileHandle(d, &err);
    if (!g) {
        close(d);
        return 693;
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(pal.size()), pal.data());
    int ok = map && EGifPutScreenDesc(g, width, height, bits, 0, map) == GIF_OK &&
             EGifPutImageDesc(g, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int32_t y = 0; ok && y < height; ++y)
        ok = EGifPutLine(g, idx.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width) == GIF_OK;
    if (map) GifFreeMapObject(map);
    // Closes d too, and its result counts because buffered output may fail only here.
    if (EGifCloseFile(g, &err) != GIF_OK) ok = 0;
    return ok ? 0 : 693;
}

int32_t gw_encode_tiff(int fd, const uint8_t* rgb, int32_t width, int32_t height)
{
    const int d = gw_dup(fd);
    if (d < 0) return 693;
    // These handlers are process-wide: libtiff stays silent for later users as well.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF* t = TIFFFdOpen(d, "image", "w");
    if (!t) {
        close(d);
        return 693;
    }
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Set after width, samples and bits, from which libtiff works out the row size behind its
    // default.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    bool ok = true;
    for (int32_t y = 0; ok && y < height; ++y)
        ok = TIFFWriteScanline(t, const_cast<uint8_t*>(rgb) + static_cast<size_t>(y) * 3 * static_cast<size_t>(width),
                               static_cast<uint32_t>(y), 0) == 1;
    // TIFFClose returns nothing, so flushing first is what lets a late write error be seen.
    if (ok && !TIFFFlush(t)) ok = false;
    TIFFClose(t);
    return ok ? 0 : 693;
}

int32_t gw_encode_jpeg(int fd, const uint8_t* rgb, int32_t width, int32_t height, int32_t quality)
{
    jpeg_compress_struct c;
    jpeg_error_mgr jerr;
    c.err = jpeg_std_error(&jerr);
    // A library error ends the process by default; the sizes here are checked
    // beforehand, so only memory can fail, and that is refused up front.
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // Must follow jpeg_set_defaults, which would reset the quality tables.
    jpeg_set_quality(&c, quality >= 1 && quality <= 100 ? quality : 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb) + static_cast<size_t>(c.next_scanline) * 3 * static_cast<size_t>(width);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // mem and size are final only after jpeg_finish_compress; the limit keeps the size within the
    // int32_t length.
    const bool ok = mem && size <= 0x7fffffff && io_write_full(fd, mem, static_cast<int32_t>(size)) == static_cast<int32_t>(size);
    free(mem);
    return ok ? 0 : 693;
}
