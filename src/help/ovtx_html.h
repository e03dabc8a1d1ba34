// Conversion of ovtx files (logs, help files) into HTML fragments and TeX
// source: the file is rendered by a private output stream and each rendered
// line reaches a sink that writes it in the target's language.
#pragma once
#include <string>
#include <cstdint>

struct io_bfile;

// Conversion modes.
enum : int { LOG_MODE_TEXT = 1, LOG_MODE_TEX = 2, LOG_MODE_HTML = 3, LOG_MODE_WEBHTML = 4 };

// Per colour class of an attribute run (0 to 7): bold, underline.
struct log_class_flags {
    bool bold = false;
    bool underline = false;
};
extern log_class_flags log_class_style[8];

// What the sinks are handed: the target, the mode, the two script paths
// (web HTML only) and the first write failure (a return code).
struct log_conv_user {
    io_bfile* f = nullptr;
    int mode = LOG_MODE_HTML;
    std::string helpcgi, searchcgi;
    int32_t rc = 0;
};

int32_t log_html_line(void* user, const uint8_t* data, int op);
int32_t log_tex_line(void* user, const uint8_t* data, int op);
int32_t log_book_line(void* user, const uint8_t* data, int op);
// The plain-text sink of mode 1: each line as it shows.
int32_t log_text_line(void* user, const uint8_t* data, int op);

struct log_convert_opts {
    int width = 79;
    bool yebf = false, whbf = false, links = false, book = false;
    const char* helpcgi = "/help.cgi";
    const char* searchcgi = "/search.cgi";
};

// Converts src into dst in mode 1 to 4: 0, the break code 1, 9813 when no
// stream can be made, or the code of a failed read or write.
int32_t log_convert_markup(io_bfile* src, io_bfile* dst, const log_convert_opts& o, int mode);

// Converts the ovtx file at src_path into dst_path (made new, or replaced
// under replace) and reports "(file ... written)". The target is written
// beside its place and put there only when whole: a failed write (693, 699
// when the disk is full) or a Break (1) leaves no partial file.
int32_t log_convert_file(const char* src_path, const char* dst_path, bool replace, const log_convert_opts& o,
                         int mode);
