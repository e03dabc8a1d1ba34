// Zip archives: packing files and folders into an archive and unpacking an
// archive (all of it or one entry) into the current directory, through the
// zip library on zlib, with the traditional encryption by the own layer of
// zip_crypt.h. The engine of _zipfile, _unzipfile and the package updater.
#pragma once
#include <cstdint>

typedef void* unzFile;

struct zip_path_node {
    char* path;
    zip_path_node* next;
};

// One archive operation; zip_job_init before use, zip_job_free after.
struct zip_job {
    char* path = nullptr;      // the archive
    char* password = nullptr;  // null: none
    int overwrite = 1;         // extraction: replace existing files
    int level = 6;             // compression level 1 to 9
    zip_path_node* files = nullptr;  // to add; new paths at the head
    void* handle = nullptr;    // the archive while writing
    int refused = 0;           // extraction: entries left out for the folder's safety
    bool folder = false;       // the archive named is a folder (603, said as such)
};

int32_t zip_job_init(zip_job* job);
int32_t zip_job_set_overwrite(zip_job* job, int n);
int32_t zip_job_set_path(zip_job* job, const char* text);
int32_t zip_job_set_password(zip_job* job, const char* text);
// A file, or a folder's files: 0, 601 (neither), 909.
int32_t zip_job_add(zip_job* job, const char* path);
int32_t zip_job_add_file(zip_job* job, const char* path);
// 0, 601 (cannot be listed), 909, 1000 (not a folder).
int32_t zip_job_add_dir(zip_job* job, const char* folder);
int32_t zip_job_free(zip_job* job);

// Writes the archive (replacing any file of that name once it is complete):
// 0, 691, 909, or 603 when the archive named is a folder (job->folder
// set). Files that cannot be read are reported and skipped.
int32_t zip_write(zip_job* job, int quiet);
// Extracts the entry named (null: all) into the current directory: 0 or
// 601, 603, 691, 692, 693, 909. Entries that would be written outside it
// (an absolute name, a ".." part, a folder on the path that is a symbolic
// link) or whose names cannot be kept whole are refused, each with its
// line unless quiet, and counted in job->refused; the others are
// extracted, and the result is then 603.
int32_t zip_extract(zip_job* job, const char* entry, int quiet);
// Extracts the archive's current entry: 0, a return code, or the library's
// negative code from closing the entry (a CRC mismatch). A refused entry
// returns 0 and adds 1 to *refused (when not null).
int32_t zip_extract_current(unzFile uf, int without_paths, int overwrite, const char* password, int quiet,
                            int* refused = nullptr);

// Reading the current entry's data, decrypted and inflated, whichever way
// it is stored.
struct zip_entry_stream;
// Opens the current entry: null, with *rc set to the library's negative
// code, or ZIP_ENTRY_NO_PASSWORD / ZIP_ENTRY_BAD_PASSWORD.
constexpr int ZIP_ENTRY_NO_PASSWORD = -2001;
constexpr int ZIP_ENTRY_BAD_PASSWORD = -2002;
zip_entry_stream* zip_entry_open(unzFile uf, const char* password, int* rc);
// Bytes read (up to n), 0 at the end, or a negative code.
int zip_entry_read(zip_entry_stream* s, unsigned char* buf, unsigned n);
// Closes the entry and frees s: 0, or a negative code (the data, read to its
// end, does not match its CRC or size).
int zip_entry_close(zip_entry_stream* s);
