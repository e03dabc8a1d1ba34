#include "bridges/pdf/pdf_image.h"

#include <png.h>
#include <sys/stat.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <memory>
#include <vector>

namespace {

struct pdfi_file_closer {
    void operator()(FILE* f) const { fclose(f); }
};

// An image is read here and then again by the writer's own reader, which
// opens the name itself: only a regular file is read, so that a FIFO or a
// device never keeps either open waiting where a Break cannot reach.
bool pdfi_regular(const char* path)
{
    struct stat st {};
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

FILE* pdfi_open(const char* path) { return pdfi_regular(path) ? fopen(path, "rb") : nullptr; }

// libpng reports an error by a long jump back to the setjmp of
// pdfi_png_decode(); warnings are dropped.
void pdfi_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pdfi_png_warning(png_structp, png_const_charp) {}

// Reads every row of every pass into row. Nothing here may own a
// resource across a long jump: the caller owns the file, the structures
// and the row.
bool pdfi_png_decode(png_structp png, png_infop info, FILE* f, std::vector<png_byte>* row)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const size_t bytes = png_get_rowbytes(png, info);
    if (bytes == 0 || height == 0) return false;
    row->resize(bytes);
    for (int p = 0; p < passes; ++p)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row->data(), nullptr);
    png_read_end(png, nullptr);
    return true;
}

// libjpeg's error handler: an error jumps back to pdf_jpeg_decodes; the
// warning that the data ended early marks the image damaged.
struct pdfi_jpeg_errors {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool cut_short = false;
};

void pdfi_jpeg_error(j_common_ptr c) { longjmp(reinterpret_cast<pdfi_jpeg_errors*>(c->err)->jump, 1); }
void pdfi_jpeg_message(j_common_ptr c, int level)
{
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<pdfi_jpeg_errors*>(c->err)->cut_short = true;
}

void pdfi_jpeg_decode(jpeg_decompress_struct* j, FILE* f, std::vector<JSAMPLE>* row)
{
    jpeg_stdio_src(j, f);
    jpeg_read_header(j, TRUE);
    jpeg_start_decompress(j);
    row->resize(static_cast<size_t>(j->output_width) * static_cast<size_t>(j->output_components));
    JSAMPROW r = row->data();
    while (j->output_scanline < j->output_height) jpeg_read_scanlines(j, &r, 1);
    jpeg_finish_decompress(j);
}

}  // namespace

bool pdf_png_decodes(const char* path)
{
    std::unique_ptr<FILE, pdfi_file_closer> f(pdfi_open(path));
    if (!f) return false;
    png_byte sig[8];
    if (fread(sig, 1, sizeof sig, f.get()) != sizeof sig || png_sig_cmp(sig, 0, sizeof sig) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pdfi_png_error, pdfi_png_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_sig_bytes(png, sizeof sig);
    std::vector<png_byte> row;
    const bool ok = pdfi_png_decode(png, info, f.get(), &row);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

bool pdf_jpeg_decodes(const char* path)
{
    std::unique_ptr<FILE, pdfi_file_closer> f(pdfi_open(path));
    if (!f) return false;
    jpeg_decompress_struct j;
    pdfi_jpeg_errors e;
    j.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = pdfi_jpeg_error;
    e.mgr.emit_message = pdfi_jpeg_message;
    jpeg_create_decompress(&j);
    std::vector<JSAMPLE> row;
    bool ok = false;
    if (setjmp(e.jump) == 0) {
        pdfi_jpeg_decode(&j, f.get(), &row);
        ok = !e.cut_short;
    }
    jpeg_destroy_decompress(&j);
    return ok;
}

bool pdf_image_file_sound(const char* path)
{
    unsigned char head[8] = {};
    // (A name with nothing there is its reader's to judge.)
    struct stat st {};
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return false;
    {
        std::unique_ptr<FILE, pdfi_file_closer> f(pdfi_open(path));
        if (!f || fread(head, 1, sizeof head, f.get()) != sizeof head) return true;
    }
    if (png_sig_cmp(head, 0, sizeof head) == 0) return pdf_png_decodes(path);
    if (head[0] == 0xFF && head[1] == 0xD8) return pdf_jpeg_decodes(path);
    return true;
}
