/* Preloaded into a program under test, stalls it just before one of its
 * calls that change names in a folder, so that a test can kill it there.
 * STALL_CALL is the call (rename, renameat2, link or unlink), STALL_PATH a
 * pattern (fnmatch) one of its paths matches, STALL_NTH which matching
 * call stalls (1 unless given). Once it stalls it creates the file
 * STALL_MARK and waits for its end; every other call goes through.
 *   cc -shared -fPIC -o stall_at.so stall_at.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int seen;

static void stall_if(const char* call, const char* a, const char* b)
{
    const char* want = getenv("STALL_CALL");
    const char* pattern = getenv("STALL_PATH");
    if (!want || !pattern || strcmp(want, call) != 0) return;
    if (!((a && fnmatch(pattern, a, 0) == 0) || (b && fnmatch(pattern, b, 0) == 0))) return;
    const char* nth = getenv("STALL_NTH");
    if (++seen != (nth ? atoi(nth) : 1)) return;
    const char* mark = getenv("STALL_MARK");
    if (mark) {
        const int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) close(fd);
    }
    for (;;) pause();
}

int rename(const char* from, const char* to)
{
    stall_if("rename", from, to);
    int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return real(from, to);
}

int renameat2(int fd1, const char* from, int fd2, const char* to, unsigned flags)
{
    stall_if("renameat2", from, to);
    int (*real)(int, const char*, int, const char*, unsigned) =
        (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
    return real(fd1, from, fd2, to, flags);
}

int link(const char* from, const char* to)
{
    stall_if("link", from, to);
    int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
    return real(from, to);
}

int unlink(const char* path)
{
    stall_if("unlink", path, NULL);
    int (*real)(const char*) = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    return real(path);
}
