/*
 * Sets package files aside under names that carry their own recovery data, and settles those a
 * vanished process left behind. The makers join path, kind, installation number, owner tag and
 * random letters into one name and claim it without replacing anything. pkg_reclaim scans a
 * folder, and one level of subfolders on request, reads the package list once and hands each
 * parsed name to aside_settle. There the kind, the list and the file now at the original name
 * decide between putting back and deleting.
 */
#include "fileio/pkg/pkg_aside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <vector>

#include "core/temp_leftovers.h"
#include "fileio/pkg/pkg_trk.h"

namespace {

constexpr size_t ASIDE_RANDOM_LEN = 6;
const char* const ASIDE_KINDS[] = {"ovnew", "ovold", "ovadd", "ovdel"};

std::string aside_random()
{
    // No dot is in the set, so aside_parse can cut the random part off by its length. The modulus
    // leaves out the terminating zero: byte 200 gives 200 % 62 = 14, the letter o.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char b[ASIDE_RANDOM_LEN];
    // GRND_NONBLOCK makes the call fail rather than wait for the kernel's pool. The weaker
    // fallback will do because uniqueness comes from the file system refusing a taken name.
    if (getrandom(b, sizeof b, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof b)) {
        static unsigned seed = static_cast<unsigned>(time(nullptr)) ^ static_cast<unsigned>(getpid());
        for (unsigned char& c : b) c = static_cast<unsigned char>(rand_r(&seed));
    }
    std::string r;
    for (unsigned char c : b) r += letters[c % (sizeof letters - 1)];
    return r;
}

std::string aside_name(const std::string& path, const char* kind, int32_t number)
{
    return path + "." + kind + "." + std::to_string(number < 0 ? 0 : number) + "." + temp_owner_tag() + "." +
           aside_random();
}

// Tries make with fresh names until one is not taken: the name, or "".
template <class F>
std::string aside_fresh(const std::string& path, const char* kind, int32_t number, F make)
{
    // make must leave errno as its failing call set it: EEXIST alone earns another random name,
    // anything else ends the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = aside_name(path, kind, number);
        if (make(name)) return name;
        if (errno != EEXIST) return "";
    }
    return "";
}

bool aside_digits(const std::string& s, size_t from, size_t to)
{
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool aside_host_char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// A name that aside_name made, taken apart.
struct aside_parts {
    std::string base, kind, owner;
    int32_t number = 0;
};

bool aside_parse(const std::string& n, aside_parts* p)
{
    const size_t len = n.size();
    if (len < ASIDE_RANDOM_LEN + 12) return false;
    size_t at = len - ASIDE_RANDOM_LEN;
    for (size_t i = at; i < len; ++i)
        if (!aside_host_char(n[i]) || n[i] == '-') return false;
    if (n[--at] != '.') return false;
    const size_t owner_end = at;
    size_t i = at;
    while (i > 0 && aside_host_char(n[i - 1])) --i;
    if (i == at || i == 0 || n[i - 1] != '@') return false;
    i -= 1;  // at the '@'
    size_t d = i;
    while (d > 0 && n[d - 1] >= '0' && n[d - 1] <= '9') --d;
    if (d == i || d == 0 || n[d - 1] != '.') return false;
    p->owner = n.substr(d, owner_end - d);
    size_t num_end = d - 1;
    size_t s = num_end;
    while (s > 0 && n[s - 1] >= '0' && n[s - 1] <= '9') --s;
    // Nine digits at most keep the value within int32_t; an empty number fails in aside_digits.
    if (!aside_digits(n, s, num_end) || num_end - s > 9 || s == 0 || n[s - 1] != '.') return false;
    p->number = static_cast<int32_t>(strtol(n.substr(s, num_end - s).c_str(), nullptr, 10));
    const size_t kind_end = s - 1;
    if (kind_end < 6 || n[kind_end - 6] != '.') return false;
    p->kind = n.substr(kind_end - 5, 5);
    bool known = false;
    for (const char* k : ASIDE_KINDS) known = known || p->kind == k;
    if (!known) return false;
    p->base = n.substr(0, kind_end - 6);
    return !p->base.empty();
}

// What the package list says: the installation numbers of its records and
// the files they name (in lower case).
struct aside_list {
    // While this is false, aside_settle leaves numbered leftovers other than ovnew alone, because
    // an unread list cannot tell an undone installation from a finished one.
    bool readable = false;
    std::set<int32_t> numbers;
    std::set<std::string> files;
};

std::string aside_lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

aside_list aside_list_read(const std::string& dir)
{
    aside_list l;
    const std::string path = trk_path(dir);
    // O_NONBLOCK keeps the open from hanging on a FIFO; the fstat below then turns away everything
    // but a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // No list: nothing is installed.
        l.readable = errno == ENOENT;
        return l;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return l;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // A failed read returns with readable still false and nothing parsed, so half a list never
        // makes an installed package look undone.
        if (n < 0) {
            close(fd);
            return l;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(at, nl - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line "U 12" adds number 12 and "f a/Abc.x" adds "a/abc.x"; lines with other letters
        // are passed over.
        if (line.size() > 2 && line[1] == ' ') {
            if (line[0] == 'U') l.numbers.insert(static_cast<int32_t>(strtol(line.c_str() + 2, nullptr, 10)));
            else if (line[0] == 'f') l.files.insert(aside_lower(line.substr(2)));
        }
        at = nl + 1;
    }
    l.readable = true;
    return l;
}

// Whether path names the file open as fd.
bool aside_same(const std::string& path, int fd)
{
    // lstat looks at the name itself, so a symbolic link put there does not match the open file.
    struct stat a {}, b {};
    return fstat(fd, &a) == 0 && lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens and locks a leftover of this user's: the descriptor, or -1 when it
// is not one, is gone, or another sweep holds it.
int aside_take(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // The name is compared after the lock is held: another sweep may have renamed or removed the
    // leftover between open and flock, leaving the descriptor on a file no longer at path.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        !aside_same(path, fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The device and inode an ovadd marker holds.
bool aside_mark_read(int fd, dev_t* dev, ino_t* ino)
{
    char b[64] = {};
    const ssize_t n = pread(fd, b, sizeof b - 1, 0);
    if (n <= 0) return false;
    unsigned long long d = 0, i = 0;
    if (sscanf(b, "%llu %llu", &d, &i) != 2) return false;
    *dev = static_cast<dev_t>(d);
    *ino = static_cast<ino_t>(i);
    return true;
}

// Settles one leftover, folder/name, of a package tree whose list is l;
// rel is the installed file's name as the list writes it.
void aside_settle(const std::string& folder, const std::string& name, const std::string& rel, const aside_list& l)
{
    aside_parts p;
    // A living owner may still need its file, so only leftovers whose owner is gone go further.
    if (!aside_parse(name, &p) || !temp_owner_gone(p.owner)) return;
    const bool numbered = p.number > 0 && p.kind != "ovnew";
    if (numbered && !l.readable) return;
    const std::string path = folder + "/" + name;
    const std::string file = folder + "/" + p.base;
    const int fd = aside_take(path);
    if (fd < 0) return;
    struct stat fst {};
    const bool there = lstat(file.c_str(), &fst) == 0;
    const bool listed = l.numbers.count(p.number) != 0;
    // An ovnew file is dropped whatever the list says. An ovold with number 7 is deleted if the
    // list has 7 and the file exists, otherwise it is renamed back; with number 0 it is renamed
    // back only when the file is missing.
    if (p.kind == "ovnew") {
        unlink(path.c_str());
    } else if (p.kind == "ovold") {
        // The installation either happened (the list names it) or is undone.
        if (!there || (p.number > 0 && !listed)) rename(path.c_str(), file.c_str());
        else unlink(path.c_str());
    } else if (p.kind == "ovadd") {
        dev_t dev = 0;
        ino_t ino = 0;
        // The added file is deleted only when its device and inode are those in the marker, so a
        // different file now at that name stays.
        if (p.number > 0 && !listed && there && aside_mark_read(fd, &dev, &ino) && fst.st_dev == dev &&
            fst.st_ino == ino)
            unlink(file.c_str());
        unlink(path.c_str());
    } else {
        // A removed file returns only if the list still names it or its installation and nothing
        // stands at its name.
        const bool named = (p.number > 0 && listed) || l.files.count(aside_lower(rel)) != 0;
        if (named && !there) rename(path.c_str(), file.c_str());
        else unlink(path.c_str());
    }
    close(fd);
}

std::vector<std::string> aside_names(const std::string& folder, std::vector<std::string>* subfolders)
{
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    while (const dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        // A d_type of DT_REG spares the stat; stat follows links, so a link to a folder counts as
        // a folder.
        if (subfolders && e->d_type != DT_REG) {
            struct stat st {};
            if (stat((folder + "/" + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                subfolders->emplace_back(e->d_name);
                continue;
            }
        }
        if (strstr(e->d_name, ".ov")) names.emplace_back(e->d_name);
    }
    closedir(d);
    return names;
}

}  // namespace

std::string pkg_aside_new(const std::string& path, const char* kind, int32_t number)
{
    return aside_fresh(path, kind, number, [](const std::string& n) {
        const int fd = open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        close(fd);
        return true;
    });
}

std::string pkg_aside_mark(const std::string& path, const std::string& staged, int32_t number)
{
    struct stat st {};
    // The staged file must exist by now. A rename within a file system keeps the inode, so the
    // marker still identifies the file once it is in place.
    if (stat(staged.c_str(), &st) != 0) return "";
    char text[64];
    const int len = snprintf(text, sizeof text, "%llu %llu\n", static_cast<unsigned long long>(st.st_dev),
                             static_cast<unsigned long long>(st.st_ino));
    bool wrote = true;
    const std::string name = aside_fresh(path, "ovadd", number, [&](const std::string& n) {
        const int fd = open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        // A failed write still returns true, which stops aside_fresh from trying more names; wrote
        // carries the failure out and the marker is removed below.
        wrote = write(fd, text, static_cast<size_t>(len)) == len;
        wrote = close(fd) == 0 && wrote;
        return true;
    });
    if (!name.empty() && !wrote) {
        unlink(name.c_str());
        return "";
    }
    return name;
}

std::string pkg_aside_link(const std::string& path, const char* kind, int32_t number)
{
    // A hard link leaves path in place and gives its content a second name; a taken name fails
    // with EEXIST and is retried.
    return aside_fresh(path, kind, number,
                       [&](const std::string& n) { return link(path.c_str(), n.c_str()) == 0; });
}

std::string pkg_aside_move(const std::string& path, const char* kind, int32_t number)
{
    return aside_fresh(path, kind, number, [&](const std::string& n) {
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, n.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system that cannot refuse to replace: a link and the
        // removal of the old name.
        if (link(path.c_str(), n.c_str()) != 0) return false;
        if (unlink(path.c_str()) == 0) return true;
        // unlink may overwrite errno, and aside_fresh decides by it whether to try again.
        const int err = errno;
        unlink(n.c_str());
        errno = err;
        return false;
    });
}

void pkg_reclaim(const std::string& dir, bool folders)
{
    if (dir.empty()) return;
    std::string root = dir;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::vector<std::string> subs;
    const std::vector<std::string> top = aside_names(root, folders ? &subs : nullptr);
    std::vector<std::pair<std::string, std::vector<std::string>>> found;
    if (!top.empty()) found.emplace_back("", top);
    for (const std::string& s : subs) {
        std::vector<std::string> names = aside_names(root + "/" + s, nullptr);
        if (!names.empty()) found.emplace_back(s, std::move(names));
    }
    if (found.empty()) return;
    const aside_list l = aside_list_read(root);
    for (const auto& [sub, names] : found) {
        const std::string folder = sub.empty() ? root : root + "/" + sub;
        for (const std::string& n : names) {
            aside_parts p;
            if (!aside_parse(n, &p)) continue;
            // The file is passed relative to root, the form compared with the list: base "b.x" in
            // subfolder "a" becomes "a/b.x".
            aside_settle(folder, n, sub.empty() ? p.base : sub + "/" + p.base, l);
        }
    }
}
