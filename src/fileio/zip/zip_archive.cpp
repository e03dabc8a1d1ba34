/*
 * Builds zip archives from lists of paths and extracts them again; minizip handles the container,
 * and encrypted entries are coded by the zcrypt routines. A job is initialised first, then given
 * its path, files and perhaps a password, passed to zip_write or zip_extract, and freed at the
 * end; it owns its texts and its list. Reading goes through zip_entry_stream, which hides who
 * decodes an entry. The archive's own input and output pass through the door, whose broken state
 * means a Break and turns the result into 1.
 */
#include "fileio/zip/zip_archive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

#include "core/errors.h"
#include "core/file_dirs.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/output.h"
#include "core/sandbox.h"
#include "fileio/zip/zip_crypt.h"
#include "fileio/zip/zip_door.h"

namespace {

// Both the unit of reading and the size of each buffer from new_block; read_block and
// zip_entry_read are told this size, so the two must stay equal.
constexpr size_t BLOCK = 16384;
constexpr size_t NAME_MAX_ZIP = 255;  // the longest entry name extracted

// Uses malloc, since the job's texts are released with free. The text must not be null, and
// nullptr comes back when memory runs out.
char* copy_text(const char* text)
{
    const size_t n = strlen(text);
    char* p = static_cast<char*>(malloc(n + 1));
    if (p) memcpy(p, text, n + 1);
    return p;
}

void say(uint8_t level, const std::string& text)
{
    out_level_scope lv(level);
    out_sync_class();
    out_text(text.c_str());
}

void error_text(const std::string& text) { say(OUT_ERROR, text); }

struct free_deleter {
    void operator()(void* p) const { free(p); }
};
using block_ptr = std::unique_ptr<unsigned char, free_deleter>;

block_ptr new_block() { return block_ptr(static_cast<unsigned char*>(malloc(BLOCK))); }

}  // namespace

// ---- The job --------------------------------------------------------------------------------

int32_t zip_job_init(zip_job* job)
{
    // The fields are overwritten without being freed, so this is for a new job only. It has to
    // come before the setters, as set_text frees whatever pointer it finds.
    if (!job) return 1000;
    *job = zip_job{};
    return 0;
}

int32_t zip_job_set_overwrite(zip_job* job, int n)
{
    if (!job) return 1000;
    job->overwrite = n > 0 ? 1 : 0;
    return 0;
}

namespace {
int32_t set_text(char** field, const char* text)
{
    // The copy is made before the old text is freed: when memory runs out the field keeps its
    // value, and text may even be the field's present content.
    char* p = copy_text(text);
    if (!p) return 909;
    free(*field);
    *field = p;
    return 0;
}
}  // namespace

int32_t zip_job_set_path(zip_job* job, const char* text)
{
    if (!job) return 1000;
    return set_text(&job->path, text);
}

int32_t zip_job_set_password(zip_job* job, const char* text)
{
    if (!job) return 1000;
    return set_text(&job->password, text);
}

int32_t zip_job_add_file(zip_job* job, const char* path)
{
    if (!job) return 1000;
    auto* node = static_cast<zip_path_node*>(malloc(sizeof(zip_path_node)));
    if (!node) return 909;
    node->path = copy_text(path);
    if (!node->path) {
        free(node);
        return 909;
    }
    // New files go to the front, so the archive gets them in reverse: after adding a, b and c,
    // zip_write stores c, b and a.
    node->next = job->files;
    job->files = node;
    return 0;
}

int32_t zip_job_add_dir(zip_job* job, const char* folder)
{
    if (!job) return 1000;
    // Only files reach the list. Folders are walked recursively but get no entry of their own, so
    // an empty one leaves no trace in the archive.
    file_dir* d = file_dir_open(folder);
    if (!d) return 601;
    int32_t rc = 0;
    while (const char* name = file_dir_next(d, FILE_DIR_ANY)) {
        const std::string path = std::string(folder) + "/" + name;
        struct stat sb;
        const int kind = file_dir_kind(d);
        // A name whose status cannot be read (a link that leads nowhere) is
        // taken for a folder, and as it cannot be listed the collection
        // stops there.
        const bool folder_like = kind == FILE_DIR_DIRS || (kind == FILE_DIR_OTHER && stat(path.c_str(), &sb) != 0);
        rc = folder_like ? zip_job_add_dir(job, path.c_str()) : zip_job_add_file(job, path.c_str());
        // The first failure ends the walk at every level, and the files added before it stay in
        // the list.
        if (rc) break;
    }
    file_dir_close(d);
    return rc;
}

int32_t zip_job_add(zip_job* job, const char* path)
{
    if (!job) return 1000;
    struct stat sb;
    // stat follows links, so a link to a folder given here is walked like the folder itself.
    if (stat(path, &sb) != 0) return 601;
    if (!S_ISDIR(sb.st_mode)) return zip_job_add_file(job, path);
    return zip_job_add_dir(job, path);
}

int32_t zip_job_free(zip_job* job)
{
    if (!job) return 1000;
    // Releases what the job owns but not the job, whose storage is the caller's. The reset
    // afterwards makes a second call harmless and lets the job be filled again.
    free(job->path);
    free(job->password);
    for (zip_path_node* n = job->files; n;) {
        // The link is read before the node that holds it is freed.
        zip_path_node* next = n->next;
        free(n->path);
        free(n);
        n = next;
    }
    *job = zip_job{};
    return 0;
}

// ---- Writing --------------------------------------------------------------------------------

namespace {

// The time stamp of an entry: the file's modification time in local time.
void entry_time(const char* path, zip_fileinfo* zi)
{
    // Each early return below leaves the stamp all zeros, so a file whose time cannot be read is
    // still added.
    memset(zi, 0, sizeof *zi);
    if (strcmp(path, "-") == 0) return;
    std::string p = path;
    // A closing slash is dropped for the lookup, but "/" alone is kept.
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    struct stat sb;
    if (stat(p.c_str(), &sb) != 0) return;
    struct tm t;
    if (!localtime_r(&sb.st_mtime, &t)) return;
    zi->tmz_date.tm_sec = static_cast<uInt>(t.tm_sec);
    zi->tmz_date.tm_min = static_cast<uInt>(t.tm_min);
    zi->tmz_date.tm_hour = static_cast<uInt>(t.tm_hour);
    zi->tmz_date.tm_mday = static_cast<uInt>(t.tm_mday);
    zi->tmz_date.tm_mon = static_cast<uInt>(t.tm_mon);
    // localtime_r counts years from 1900 and minizip wants the full year: 124 becomes 2024. Months
    // start at 0 in both and need no change.
    zi->tmz_date.tm_year = static_cast<uInt>(t.tm_year + 1900);
}

// Opens a file to be added, refusing what is not a regular file (a pipe
// would hold the command for ever): a descriptor or -1.
int open_source(const char* path)
{
    // With O_NONBLOCK the open of a pipe returns at once instead of waiting for a writer, so the
    // check below gets the chance to refuse it. fstat looks at the open descriptor, so the kind
    // tested is that of the very file that will be read.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat sb;
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) || !sandbox_may_read(path)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads up to n bytes, going on after interruptions: the count, or -1.
ssize_t read_block(int fd, unsigned char* buf, size_t n)
{
    size_t got = 0;
    // The loop fills the whole block unless the file ends, so a count below n means the end of the
    // file. copy_into_entry relies on that to stop.
    while (got < n) {
        const ssize_t k = read(fd, buf + got, n - got);
        if (k < 0) {
            if (errno == EINTR) continue;
            // An error counts for the whole call, and bytes already read in it are not reported.
            return -1;
        }
        if (k == 0) break;
        got += static_cast<size_t>(k);
    }
    return static_cast<ssize_t>(got);
}

uint32_t file_crc(const char* path, unsigned char* buf)
{
    const int fd = open_source(path);
    // A file that cannot be opened gives 0; add_entry meets the same failure at its own open and
    // reports it there.
    if (fd < 0) return 0;
    uLong crc = crc32(0, nullptr, 0);
    ssize_t k;
    while ((k = read_block(fd, buf, BLOCK)) > 0) crc = crc32(crc, buf, static_cast<uInt>(k));
    close(fd);
    return static_cast<uint32_t>(crc);
}

int sink_to_zip(void* arg, const unsigned char* data, size_t n)
{
    // Adapts minizip's write to the callback the encrypting writer expects: 0 when written, -1
    // otherwise.
    return zipWriteInFileInZip(static_cast<zipFile>(arg), data, static_cast<unsigned>(n)) == ZIP_OK ? 0 : -1;
}

// Copies one file into the entry just started; whether the entry may be
// closed (no write failure).
bool copy_into_entry(zipFile zf, const char* path, int fd, unsigned char* buf, zcrypt_writer* enc, int quiet)
{
    for (;;) {
        const ssize_t k = read_block(fd, buf, BLOCK);
        if (k < 0) {
            if (!quiet) error_text(std::string("error reading ") + path + " file; skipping\n");
            // A read error still returns true, because the archive itself is intact: the entry is
            // closed with the bytes copied so far and the next file can follow.
            return true;
        }
        if (k == 0) return true;
        const int w = enc ? zcrypt_writer_put(enc, buf, static_cast<size_t>(k), sink_to_zip, zf)
                          : zipWriteInFileInZip(zf, buf, static_cast<unsigned>(k));
        if (w != 0) {
            if (!quiet) error_text(std::string("error in writing ") + path + " in zip file\n");
            return false;
        }
        // A short block was the last one, which saves a further read.
        if (static_cast<size_t>(k) < BLOCK) return true;
    }
}

// Adds one path: false when the archive itself failed (691, reported).
bool add_entry(zipFile zf, const zip_job* job, const char* path, unsigned char* buf, int quiet)
{
    // One leading slash is dropped, so "/data/a.csv" is stored as "data/a.csv". An absolute name
    // would be refused by escapes when the archive is extracted.
    const char* name = path[0] == '/' ? path + 1 : path;
    zip_fileinfo zi;
    entry_time(path, &zi);
    if (!quiet) say(OUT_TEXT, std::string("    adding: ") + name + "\n");

    // An encrypted entry goes raw: the data are deflated and encoded here,
    // and the library only records them (flag bit 0 marks the encryption).
    const bool secret = job->password != nullptr;
    // The encryption header is written ahead of the data and holds a check byte taken from the
    // CRC. An encrypted file is therefore read twice, first for the CRC and then for its contents.
    const uint32_t crc = secret ? file_crc(path, buf) : 0;
    // Negative window bits mean a bare deflate stream without the zlib header, which is what the
    // zip format holds.
    const int rc = zipOpenNewFileInZip4(zf, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, job->level,
                                        secret ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                        secret ? 1 : 0);
    if (rc != ZIP_OK) {
        if (!quiet) {
            error_text(std::string("error writing ") + path + " to zip file; skipping\n");
            err_rc(691);
        }
        return false;
    }
    const int fd = open_source(path);
    if (fd < 0) {
        if (!quiet) error_text(std::string("error reading ") + path + " file; skipping\n");
        // The entry has been started already, so it is closed with no data. The encrypted one was
        // opened raw and must be told its size and CRC, both 0.
        if (secret) zipCloseFileInZipRaw(zf, 0, 0);
        else zipCloseFileInZip(zf);
        return true;
    }
    zcrypt_writer enc;
    bool ok = true;
    if (secret) {
        // The check byte is the highest byte of the CRC: 0xA1B2C3D4 gives 0xA1.
        ok = zcrypt_writer_start(&enc, job->password, static_cast<unsigned char>(crc >> 24), job->level,
                                 sink_to_zip, zf) == 0;
        if (!ok && !quiet) error_text(std::string("error in writing ") + path + " in zip file\n");
    }
    if (ok) ok = copy_into_entry(zf, path, fd, buf, secret ? &enc : nullptr, quiet);
    // Finishing writes out what the encoder still holds, so it has to come before the entry is
    // closed and its size recorded.
    if (ok && secret && zcrypt_writer_finish(&enc, sink_to_zip, zf) != 0) {
        if (!quiet) error_text(std::string("error in writing ") + path + " in zip file\n");
        ok = false;
    }
    close(fd);
    if (ok) {
        // The file may have changed between the two readings: the entry
        // records the CRC of the data it holds.
        const int c = secret ? zipCloseFileInZipRaw(zf, static_cast<uLong>(enc.size), enc.crc) : zipCloseFileInZip(zf);
        if (c != ZIP_OK && !quiet) error_text(std::string("error while closing ") + path + " in zip file\n");
    }
    // The encoder is freed whether or not its start, the copy or the finish succeeded.
    if (secret) zcrypt_writer_free(&enc);
    return true;
}

}  // namespace

int32_t zip_write(zip_job* job, int quiet)
{
    if (!job) return 1000;
    if (!job->path) return quiet ? 691 : err_rc(691);
    // The archive is built under a temporary name beside it and takes its
    // name only when complete (a link is followed and stays a link).
    file_dest dest;
    file_stage stage;
    // Both names must be writable: the one given and the one found by following links, which may
    // lie in another place.
    if (!sandbox_may_write(job->path) || file_dest_find(job->path, &dest) != 0 ||
        !sandbox_may_write(dest.path.c_str()) || (dest.in_place && sandbox_on()))
        return quiet ? 691 : err_rc(691);
    if (dest.is_dir) {
        if (!quiet) file_error_msg(job->path, "is a directory");
        // The flag lets the caller tell this 603 from others.
        job->folder = true;
        return 603;
    }
    if (stage.open(dest, false) != 0) return quiet ? 691 : err_rc(691);
    const std::string tmp = stage.write_path();
    // Through the door: a FIFO written in place waits for its reader, and
    // every write for room, until a Break.
    zlib_filefunc64_def door;
    zip_door_funcs(&door);
    // The broken state outlives a single run, so it is reset before the first use of the door.
    zip_door_reset();
    zipFile zf = zipOpen2_64(tmp.c_str(), APPEND_STATUS_CREATE, nullptr, &door);
    // A Break takes precedence: when the door is broken the result is 1, with no message about the
    // archive.
    if (!zf) return zip_door_broken() ? 1 : quiet ? 691 : err_rc(691);
    // The open archive is noted in the job for as long as it is open, and each way out below sets
    // the field back to null.
    job->handle = zf;
    block_ptr buf = new_block();
    if (!buf) {
        zipClose(zf, nullptr);
        job->handle = nullptr;
        return quiet ? 909 : err_rc(909);
    }
    for (zip_path_node* n = job->files; n; n = n->next) {
        // Each failure path closes the archive and returns without reaching the commit.
        if (!add_entry(zf, job, n->path, buf.get(), zip_door_broken() ? 1 : quiet)) {
            zipClose(zf, nullptr);
            job->handle = nullptr;
            return zip_door_broken() ? 1 : 691;
        }
        if (zip_door_broken()) {
            zipClose(zf, nullptr);
            job->handle = nullptr;
            return 1;
        }
    }
    job->handle = nullptr;
    // Closing writes the central directory, without which the archive cannot be listed, so a
    // failure here counts as much as one in an entry. The door is asked as well, as a Break may
    // come during these last writes.
    if (zipClose(zf, nullptr) != ZIP_OK || zip_door_broken()) {
        if (zip_door_broken()) return 1;
        // The archive is not whole: it does not take the name.
        if (!quiet) error_text(std::string("error while closing ") + job->path + "\n");
        return 691;
    }
    // The one place where the staged file takes the archive's name.
    if (stage.commit(file_user_mode(0)) != 0) return quiet ? 691 : err_rc(691);
    return 0;
}

// ---- Reading an entry's data ----------------------------------------------------------------

struct zip_entry_stream {
    // Borrowed from the caller: closing the stream closes the current entry and leaves the archive
    // open for the next.
    unzFile uf = nullptr;
    bool raw = false;      // encrypted: decoded and inflated here
    // Set only when a read has met the end; zip_entry_close compares CRC and size only then.
    bool done = false;     // read to its end
    bool src_end = false;  // the raw bytes are all read
    zcrypt_reader dec{};
    uint32_t want_crc = 0;
    uint64_t want_size = 0;
    // Raw bytes waiting for inflate. A stored entry does not use it, as it is decoded in the
    // caller's own buffer.
    unsigned char in[BLOCK];
};

zip_entry_stream* zip_entry_open(unzFile uf, const char* password, int* rc)
{
    // Returns nullptr with *rc saying why, and each such path frees the stream and closes the
    // entry if it was open. A stream that is returned must go to zip_entry_close.
    unz_file_info info;
    *rc = unzGetCurrentFileInfo(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (*rc != UNZ_OK) return nullptr;
    auto* s = new (std::nothrow) zip_entry_stream;
    if (!s) {
        *rc = UNZ_INTERNALERROR;
        return nullptr;
    }
    s->uf = uf;
    s->want_crc = static_cast<uint32_t>(info.crc);
    s->want_size = info.uncompressed_size;
    // Flag bit 0 marks encryption. Without it minizip inflates the entry and checks its CRC
    // itself.
    if (!(info.flag & 1)) {
        *rc = unzOpenCurrentFile(uf);
        if (*rc != UNZ_OK) {
            delete s;
            return nullptr;
        }
        return s;
    }
    if (!password) {
        delete s;
        *rc = ZIP_ENTRY_NO_PASSWORD;
        return nullptr;
    }
    // The entry is opened raw, so minizip hands over its bytes undecoded; method tells
    // zcrypt_reader_start how they were packed.
    int method = 0, level = 0;
    *rc = unzOpenCurrentFile2(uf, &method, &level, 1);
    if (*rc != UNZ_OK) {
        delete s;
        return nullptr;
    }
    s->raw = true;
    // With the sizes after the data (flag bit 3) the check byte is the
    // time's high byte, as the CRC was not known when the header was made.
    const unsigned char check =
        static_cast<unsigned char>((info.flag & 8) ? (info.dosDate >> 8) & 0xFF : (info.crc >> 24) & 0xFF);
    unsigned char header[ZCRYPT_HEADER];
    zcrypt_init(&s->dec.keys, password);
    // The header is decoded with a copy of the keys. Decoding moves the keys on, and the data
    // continue from the state the header leaves.
    zcrypt_keys keys = s->dec.keys;
    // Only one byte is compared, so a wrong password can pass by chance. It then shows up as a
    // data error or as a CRC that differs.
    if (unzReadCurrentFile(uf, header, ZCRYPT_HEADER) != ZCRYPT_HEADER || !zcrypt_check_header(&keys, header, check)) {
        unzCloseCurrentFile(uf);
        delete s;
        *rc = ZIP_ENTRY_BAD_PASSWORD;
        return nullptr;
    }
    if (zcrypt_reader_start(&s->dec, method) != 0) {
        unzCloseCurrentFile(uf);
        delete s;
        *rc = UNZ_BADZIPFILE;
        return nullptr;
    }
    // Put in place after zcrypt_reader_start, so that the first data byte is decoded with the keys
    // as the header left them.
    s->dec.keys = keys;
    return s;
}

int zip_entry_read(zip_entry_stream* s, unsigned char* buf, unsigned n)
{
    // Returns the bytes put in buf, 0 at the end and a negative code on failure. Asking for 0
    // bytes also gives 0 but does not mark the end.
    if (n == 0) return 0;
    if (!s->raw) {
        const int k = unzReadCurrentFile(s->uf, buf, n);
        if (k == 0) s->done = true;
        return k;
    }
    if (s->done) return 0;
    zcrypt_reader* d = &s->dec;
    // A stored entry: the bytes are decoded where they lie and counted into CRC and size.
    if (!d->inflating) {
        const int k = unzReadCurrentFile(s->uf, buf, n);
        if (k < 0) return k;
        if (k == 0) {
            s->done = true;
            return 0;
        }
        zcrypt_decode(&d->keys, buf, static_cast<size_t>(k));
        d->crc = static_cast<uint32_t>(crc32(d->crc, buf, static_cast<uInt>(k)));
        d->size += static_cast<uint64_t>(k);
        return k;
    }
    for (;;) {
        // More input is fetched only when inflate has used up the last block, as a new one
        // overwrites it.
        if (d->zs.avail_in == 0 && !s->src_end) {
            const int k = unzReadCurrentFile(s->uf, s->in, sizeof s->in);
            if (k < 0) return k;
            if (k == 0) s->src_end = true;
            zcrypt_decode(&d->keys, s->in, static_cast<size_t>(k));
            d->zs.next_in = s->in;
            d->zs.avail_in = static_cast<uInt>(k);
        }
        d->zs.next_out = buf;
        d->zs.avail_out = n;
        const int z = inflate(&d->zs, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that this call could make no progress. The next pass brings more
        // input, or the test at the loop's end finds that there is none.
        if (z != Z_OK && z != Z_STREAM_END && z != Z_BUF_ERROR) return Z_DATA_ERROR;
        const unsigned made = n - d->zs.avail_out;
        // CRC and size are taken over the inflated data, which is what the archive's header
        // describes.
        d->crc = static_cast<uint32_t>(crc32(d->crc, buf, made));
        d->size += made;
        if (z == Z_STREAM_END) d->ended = true;
        // Output produced together with the end of the stream is delivered first. The next call
        // makes nothing, sees ended and reports the end.
        if (made > 0) return static_cast<int>(made);
        if (d->ended) {
            s->done = true;
            return 0;
        }
        // No output, no input left: the stream stops short.
        if (s->src_end && d->zs.avail_in == 0) return Z_DATA_ERROR;
    }
}

int zip_entry_close(zip_entry_stream* s)
{
    if (!s) return 0;
    int rc = unzCloseCurrentFile(s->uf);
    if (s->raw) {
        // A stream left early is not judged, as its CRC covers only part of the data. This lets an
        // entry that is skipped be closed with 0. For entries that are not raw, minizip's close
        // reports a CRC mismatch.
        if (s->done && (s->dec.crc != s->want_crc || s->dec.size != s->want_size)) rc = UNZ_CRCERROR;
        zcrypt_reader_free(&s->dec);
    }
    delete s;
    return rc;
}

// ---- Extracting -----------------------------------------------------------------------------

namespace {

// The backslash counts too, since archives can hold names written with it.
bool is_sep(char c) { return c == '/' || c == '\\'; }

// An absolute name, or one with a ".." part, would land outside the
// current directory.
bool escapes(const char* name)
{
    if (is_sep(name[0])) return true;
    for (const char* p = name; *p;) {
        const char* e = p;
        while (*e && !is_sep(*e)) ++e;
        // Only a part that is exactly ".." counts: "a/..b" passes, while "a/../b" is refused even
        // though it would end up inside.
        if (e - p == 2 && p[0] == '.' && p[1] == '.') return true;
        p = *e ? e + 1 : e;
    }
    return false;
}

// Makes the folders of name (every part before a "/"), mode 0775, and
// checks that none of them is a symbolic link: 0; 1 when one is a link;
// 2 when one cannot be made.
int make_folders(const std::string& name, bool make)
{
    // For "a/b/c.txt" this looks at "a" and then "a/b", never at the last part. A name that ends
    // in a slash, "a/b/", has both of its folders made.
    for (size_t at = name.find('/'); at != std::string::npos; at = name.find('/', at + 1)) {
        if (at == 0) continue;
        const std::string dir = name.substr(0, at);
        struct stat sb;
        // lstat looks at the name itself; stat would follow a link and show the folder behind it.
        if (lstat(dir.c_str(), &sb) == 0) {
            if (S_ISLNK(sb.st_mode)) return 1;
            if (!S_ISDIR(sb.st_mode)) return 2;
            continue;
        }
        if (!make) return 0;
        if (!sandbox_may_write((dir + "/").c_str()) || mkdir(dir.c_str(), 0775) != 0) return 2;
    }
    return 0;
}

// The entry's stored time on the file just written (not on a link).
void set_time(const char* name, const unz_file_info& info)
{
    struct tm t{};
    const int y = static_cast<int>(info.tmu_date.tm_year);
    // A full year is brought to the count from 1900 that mktime wants, 2024 becoming 124; anything
    // below 1901 is taken as being in that form already.
    t.tm_year = y >= 1901 ? y - 1900 : y;
    t.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
    t.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
    t.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
    t.tm_min = static_cast<int>(info.tmu_date.tm_min);
    t.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
    // The stored time is local and says nothing of summer time, so mktime is left to work it out.
    t.tm_isdst = -1;
    const time_t when = mktime(&t);
    // A date that cannot be converted leaves the file with the time it was written.
    if (when == static_cast<time_t>(-1)) return;
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = when;
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    utimensat(AT_FDCWD, name, ts, AT_SYMLINK_NOFOLLOW);
}

void skip_note(const std::string& text, int quiet)
{
    if (!quiet) say(OUT_TEXT, text);
}

}  // namespace

// Extracts the entry at which uf stands. An entry that is refused or skipped returns 0, so that
// zip_extract goes on to the next, and refusals are counted in *refused when that is not null. A
// non-zero result ends the run: positive values are return codes, negative ones come from minizip
// through zip_entry_close.
int32_t zip_extract_current(unzFile uf, int without_paths, int overwrite, const char* password, int quiet,
                            int* refused)
{
    // An entry left out so that nothing lands outside the folder: said,
    // and counted for the caller's result.
    auto refuse = [&](const std::string& why) {
        skip_note(why, quiet);
        if (refused) ++*refused;
        return 0;
    };
    unz_file_info info;
    // The extra byte is for the NUL, so a name of exactly 255 bytes still fits whole.
    char name[NAME_MAX_ZIP + 1];
    if (unzGetCurrentFileInfo(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
        if (!quiet) {
            error_text("error getting file information\n");
            file_error(601, nullptr);
        }
        return 601;
    }
    // A longer name would be cut to another one: the entry is left alone.
    if (info.size_filename > NAME_MAX_ZIP) return refuse("    skipping an entry whose name is longer than 255 bytes\n");
    name[info.size_filename] = 0;
    // strlen stops at the first NUL, so a name with one inside measures shorter than its recorded
    // length and would be handled as a different name.
    if (strlen(name) != info.size_filename)
        return refuse(std::string("    skipping \"") + name + "...\": its name holds a NUL byte\n");
    block_ptr buf = new_block();
    if (!buf) return quiet ? 909 : err_rc(909);

    // Ends up after the last separator: "a/b/c.txt" gives "c.txt", and "a/b/" gives an empty text,
    // which marks a folder.
    const char* shortname = name;
    for (const char* p = name; *p; ++p)
        if (is_sep(*p)) shortname = p + 1;
    // The full name is tested even when only its last part will be used.
    if (escapes(name))
        return refuse(std::string("    skipping \"") + name + "\": it would be written outside the current directory\n");
    const char* out = without_paths ? shortname : name;
    if (*shortname == 0) {
        // A folder.
        if (without_paths) return 0;
        const int f = make_folders(name, true);
        if (f == 1) return refuse(std::string("    skipping \"") + name + "\": a folder on its path is a symbolic link\n");
        return 0;
    }

    int rc = 0;
    // Opened before anything on disk is touched: a missing password, or a wrong one noticed in the
    // header, leaves an existing file as it was.
    zip_entry_stream* s = zip_entry_open(uf, password, &rc);
    if (!s) {
        if (!quiet) {
            error_text(std::string("    error unzipping file: ") + name + "\n");
            if (password) error_text("    password may be incorrect\n");
            err_rc(603);
        }
        return 603;
    }
    struct stat sb;
    // lstat also sees a link that leads nowhere, which stat would report as absent.
    const bool present = lstat(out, &sb) == 0;
    // An existing file is not a refusal: it is noted but not counted, so the run can still end
    // with 0.
    if (!overwrite && present) {
        skip_note(std::string("    can't overwrite \"") + name + "\"; skipping\n", quiet);
        return zip_entry_close(s);
    }
    // Nothing is written through a symbolic link: not into a folder that is
    // one (a link stored earlier in the archive could lead anywhere).
    if (!without_paths) {
        // A folder that could not be made (2) is not reported here; creating the file or link
        // inside it then fails and gives the error.
        const int f = make_folders(out, true);
        if (f == 1) {
            zip_entry_close(s);
            return refuse(std::string("    skipping \"") + name + "\": a folder on its path is a symbolic link\n");
        }
    }
    // The upper 16 bits hold the Unix mode and its top four bits the file type: 0xA1FF is a
    // symbolic link with permissions 0777.
    const uint32_t unix_mode = static_cast<uint32_t>(info.external_fa >> 16);
    const bool is_link = (unix_mode >> 12) == 0xA;
    if (!sandbox_may_write(out)) {
        zip_entry_close(s);
        if (!quiet) file_error(693, out);
        return 603;
    }
    // The old name is removed instead of being rewritten, so another hard link to the same file
    // keeps its contents. A folder of that name stays, and creating the file then fails.
    if (present && !S_ISDIR(sb.st_mode)) unlink(out);

    if (is_link) {
        // The link's target is the entry's data.
        std::string target;
        for (;;) {
            const int k = zip_entry_read(s, buf.get(), BLOCK);
            if (k < 0) {
                zip_entry_close(s);
                if (!quiet) {
                    file_error(692, out);
                    error_text("error may be caused by incorrect password\n");
                }
                return 692;
            }
            if (k == 0) break;
            target.append(reinterpret_cast<const char*>(buf.get()), static_cast<size_t>(k));
            // Reading stops once the target is longer than the limit, so a huge entry is not
            // gathered in memory; the test below then refuses it.
            if (target.size() > 4096) break;
        }
        if (!quiet) say(OUT_TEXT, std::string("    inflating: ") + name + "\n");
        // A NUL inside the target would cut it short in symlink, giving a link to another place
        // than the entry holds.
        if (target.size() > 4096 || target.find('\0') != std::string::npos || symlink(target.c_str(), out) != 0) {
            zip_entry_close(s);
            if (!quiet) file_error(693, out);
            return 693;
        }
        return zip_entry_close(s);
    }

    // Only the execute bits of the stored mode count. With a umask of 022, an entry with any of
    // them set gets 0755 and another one 0644.
    const mode_t mode = ((unix_mode & 0111) ? 0777 : 0666) & ~static_cast<mode_t>(file_saved_umask);
    const int fd = open(out, O_CREAT | O_TRUNC | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        zip_entry_close(s);
        if (!quiet) file_error(693, out);
        return 603;
    }
    // open reduces the mode by the umask the process has at that moment; this sets exactly the
    // mode worked out above from the saved one.
    fchmod(fd, mode);
    if (!quiet) say(OUT_TEXT, std::string("    inflating: ") + name + "\n");
    for (;;) {
        const int k = zip_entry_read(s, buf.get(), BLOCK);
        if (k < 0) {
            close(fd);
            zip_entry_close(s);
            if (!quiet) {
                file_error(692, out);
                error_text("error may be caused by incorrect password\n");
            }
            return 692;
        }
        if (k == 0) break;
        size_t at = 0;
        // write may take less than it is given: if 10000 of 16384 bytes went out, the next call
        // starts at 10000.
        while (at < static_cast<size_t>(k)) {
            const ssize_t w = write(fd, buf.get() + at, static_cast<size_t>(k) - at);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                close(fd);
                zip_entry_close(s);
                if (!quiet) file_error(693, out);
                return 693;
            }
            at += static_cast<size_t>(w);
        }
    }
    // Some file systems report a failed write only at the close, so its result is checked like
    // that of a write.
    if (close(fd) != 0) {
        zip_entry_close(s);
        if (!quiet) file_error(693, out);
        return 693;
    }
    // Done after the last write, since writing would set the modification time anew.
    set_time(out, info);
    // The verdict on the CRC comes only now, after the file has been written and stamped.
    return zip_entry_close(s);
}

int32_t zip_extract(zip_job* job, const char* entry, int quiet)
{
    if (!job) return 1000;
    struct stat st;
    // Looked at before the open, so that a folder gets its own message and sets the job's folder
    // flag.
    if (job->path && stat(job->path, &st) == 0 && S_ISDIR(st.st_mode)) {
        if (!quiet) file_error_msg(job->path, "is a directory");
        job->folder = true;
        return 603;
    }
    // Through the door: a FIFO waits for its writer, and every read for
    // bytes, until a Break.
    zlib_filefunc64_def door;
    zip_door_funcs(&door);
    zip_door_reset();
    // A job without a path and a path the sandbox forbids end in the same 601 as a file that does
    // not open.
    unzFile uf = job->path && sandbox_may_read(job->path) ? unzOpen2_64(job->path, &door) : nullptr;
    if (!uf && zip_door_broken()) return 1;
    if (!uf) {
        if (quiet) return 601;
        const std::string p = job->path ? job->path : "";
        error_text("cannot open " + p + " or " + p + ".zip\n");
        return err_rc(601);
    }
    int32_t rc = 0;
    job->refused = 0;
    if (entry) {
        if (unzLocateFile(uf, entry, 0) != UNZ_OK) {
            if (!quiet) error_text(std::string("file ") + entry + " was not found in the zip file\n");
            // For a single named entry any failure becomes 691, whatever code the extraction gave;
            // in the loop below the positive codes are kept.
            rc = 691;
        } else if (zip_extract_current(uf, 0, job->overwrite, job->password, quiet, &job->refused) != 0) {
            rc = 691;
        }
    } else {
        unz_global_info gi;
        if (unzGetGlobalInfo(uf, &gi) != UNZ_OK) {
            rc = 691;
            if (!quiet) err_rc(691);
        } else {
            for (uLong i = 0; i < gi.number_entry; ++i) {
                rc = zip_extract_current(uf, 0, job->overwrite, job->password, quiet, &job->refused);
                if (rc) break;
                // No step is taken after the last entry, where asking for a next one would fail.
                if (i + 1 < gi.number_entry && unzGoToNextFile(uf) != UNZ_OK) break;
            }
            // Negative values are minizip's own, such as a CRC that does not match, and become 691
            // so that the caller sees only return codes.
            if (rc < 0) {
                rc = 691;
                if (!quiet) err_rc(691);
            }
        }
    }
    unzClose(uf);
    // A Break outranks whatever error it caused on the way.
    if (zip_door_broken()) return 1;
    // Refused entries do not stop the run, but they turn an otherwise good result into 603.
    return rc == 0 && job->refused > 0 ? 603 : rc;
}
