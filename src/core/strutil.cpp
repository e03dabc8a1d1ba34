#include "core/strutil.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files.h"

char* str_lcopy(char* dst, const char* src, size_t size)
{
    if (size == 0) return dst;
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
    return dst;
}

char* str_trim(char* text)
{
    char* p = text;
    while (*p == ' ') ++p;
    size_t n = strlen(p);
    while (n > 0 && p[n - 1] == ' ') --n;
    memmove(text, p, n);
    text[n] = 0;
    return text;
}

const char* str_skip_blanks(const char* text)
{
    while (*text == ' ') ++text;
    return text;
}

void util_expand_tilde(char* path, int drop_dot)
{
    if (drop_dot) {
        size_t n = strlen(path);
        if (n > 0 && path[n - 1] == '.') path[n - 1] = 0;
    }
    if (path[0] != '~') return;
    const char* rest = path + 1;
    const char* slash = strchr(rest, '/');
    std::string user(rest, slash ? static_cast<size_t>(slash - rest) : strlen(rest));
    std::string home;
    if (user.empty()) {
        const char* h = getenv("HOME");
        if (h) home = h;
        else if (struct passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    } else if (struct passwd* pw = getpwnam(user.c_str())) {
        home = pw->pw_dir;
    }
    if (home.empty()) return;
    std::string out = home + (slash ? slash : "");
    str_lcopy(path, out.c_str(), PATH_MAX_ORVEL);
}

void util_swap_bytes(void* p, size_t n)
{
    unsigned char* b = static_cast<unsigned char*>(p);
    for (size_t i = 0, j = n - 1; i < j; ++i, --j) {
        unsigned char t = b[i];
        b[i] = b[j];
        b[j] = t;
    }
}
