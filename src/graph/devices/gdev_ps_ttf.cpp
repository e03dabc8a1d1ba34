/*
 * Turns a face name with bold and italic bits into the name of a Type 1 font, and writes the
 * converted font program to the output on first use. A lookup fills the registry once from the
 * .ttf files of the font directories, reading family and style from each name table. Conversion
 * waits until a face is wanted, and its result, a name or a failure, stays in the registry entry.
 * Later lookups of that face therefore write nothing, until a reset empties the registry.
 */
#include "graph/devices/gdev_ps_ttf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/platform.h"
#include "font/t1_driver.h"
#include "graph/devices/gdev_outbuf.h"
#include "graph/devices/gdev_ps.h"
#include "graph/gr_settings.h"
#include "graph/text/text_fontfile.h"

namespace {

// Name tables lie near the start of a font file; larger files are skipped
// rather than read whole for their names.
constexpr long kMaxScanBytes = 64L << 20;

bool has_ttf_suffix(const std::string& n)
{
    if (n.size() < 4) return false;
    std::string s = n.substr(n.size() - 4);
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s == ".ttf";
}

// The scan and the lookup must build the same key, so both pass bold and italic as 0 or 1: a bold
// upright "Courier" is "Courier:1:0".
std::string key_of(const std::string& family, int bold, int italic)
{
    return family + ":" + std::to_string(bold) + ":" + std::to_string(italic);
}

// A font file opened for reading only when it is a regular file: a FIFO
// or a device among the fonts would block the reader or never end.
int open_regular(const std::string& path)
{
    // O_NONBLOCK lets the open of a FIFO return at once, so that fstat gets the chance to reject
    // it; the flag is taken off again for regular files.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat sb {};
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void scan_file(ps_ttf_registry& reg, const std::string& path)
{
    const int fd = open_regular(path);
    if (fd < 0) return;
    // From here the stream owns the descriptor and fclose closes it; only a failed fdopen leaves
    // it to be closed by hand.
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        return;
    }
    std::vector<uint8_t> data;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long n = std::ftell(f);
        if (n > 12 && n <= kMaxScanBytes && std::fseek(f, 0, SEEK_SET) == 0) {
            data.resize((size_t)n);
            // A short read empties the buffer, so the size test below drops the file as it does
            // one that is too small or too large.
            if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
        }
    }
    std::fclose(f);
    if (data.size() < 12) return;
    // Accepts the two TrueType signatures, version 1.0 and "true"; collections ("ttcf") and CFF
    // fonts ("OTTO") are passed over.
    bool v1 = data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0;
    if (!v1 && std::memcmp(data.data(), "true", 4) != 0) return;
    ttf_face_names names;
    if (!ttf_read_face_names(data.data(), data.size(), 0, false, &names)) return;
    std::vector<char> fam(names.family.begin(), names.family.end()), sty(names.style.begin(), names.style.end());
    fam.push_back(0);
    sty.push_back(0);
    ps_squeeze_blanks(fam.data());
    ps_squeeze_blanks(sty.data());
    std::string style = sty.data();
    int bold = style.find("Bold") != std::string::npos || style.find("Demibold") != std::string::npos;
    int italic = style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos;
    // emplace keeps an existing entry, so the first file found for a key wins: earlier directories
    // go before later ones, and a face from the font service before both.
    reg.faces.emplace(key_of(fam.data(), bold, italic), ps_out_face{path, "", false});
}

void scan_dirs(ps_ttf_registry& reg, const char* fontdir)
{
    std::string dirs = fontdir ? fontdir : "";
    size_t p = 0;
    while (p < dirs.size()) {
        // Semicolons, blanks and tabs all separate directories; neighbouring separators give empty
        // pieces, which are skipped.
        size_t q = dirs.find_first_of("; \t", p);
        if (q == std::string::npos) q = dirs.size();
        std::string dir = dirs.substr(p, q - p);
        p = q + 1;
        if (dir.empty()) continue;
        DIR* d = opendir(dir.c_str());
        if (!d) continue;
        std::vector<std::string> files;
        while (struct dirent* e = readdir(d))
            if (has_ttf_suffix(e->d_name)) files.push_back(e->d_name);
        closedir(d);
        std::sort(files.begin(), files.end());  // the same registry whatever the directory order
        for (const std::string& f : files) scan_file(reg, dir + "/" + f);
    }
}

}  // namespace

void ps_ttf_reset(ps_ttf_registry& reg)
{
    reg.faces.clear();
    reg.asked.clear();
    reg.scanned = false;
}

std::string ps_ttf_font(ps_ttf_registry& reg, const char* fontdir, const std::string& face, int attributes,
                        gr_outbuf* out)
{
    int bold = (attributes & 0x10) ? 1 : 0, italic = (attributes & 0x08) ? 1 : 0;
    // The font service is asked once per face and file, not once per run of
    // text: a match is a search over every installed font.
    if (fontdir && std::strcmp(fontdir, GR_DEFAULT_FONTDIR) == 0 && reg.asked.insert(face).second) {
        char path[4096];
        if (util_font_file_path(face.c_str(), path, sizeof path) && has_ttf_suffix(path))
            reg.faces.emplace(key_of(face, 0, 0), ps_out_face{path, "", false});
    }
    if (!reg.scanned) {
        reg.scanned = true;
        scan_dirs(reg, fontdir);
    }
    auto it = reg.faces.find(key_of(face, bold, italic));
    // A missing bold or italic face falls back to the upright regular one of the same family.
    if (it == reg.faces.end() && (bold || italic)) it = reg.faces.find(key_of(face, 0, 0));
    if (it == reg.faces.end() || it->second.failed) return "";
    ps_out_face& f = it->second;
    if (!f.name.empty()) return f.name;
    // Without an output only a face converted earlier has a name; the entry is not marked failed,
    // so a later call with an output can still convert it.
    if (!out) return "";
    int fd = open_regular(f.path);
    if (fd < 0) {
        f.failed = true;
        return "";
    }
    std::string program;
    std::string name = t1_convert_font(0, fd, &program);
    close(fd);
    if (name.empty()) {
        f.failed = true;
        return "";
    }
    gr_outbuf_put(out, program.data(), program.size());
    f.name = name;
    return name;
}
