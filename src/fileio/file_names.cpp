// Names of the files the dataset-file commands read and write.
#include "fileio/file_names.h"

#include <cstring>
#include <string>

#include "interp/searchpath.h"

void fio_default_ext(char* path, size_t size, const char* ext)
{
    const size_t len = strlen(path);
    // The extension found is copied out whole: room for all of path.
    std::string found(len + 1, '\0');
    if (prog_path_ext(found.data(), path, static_cast<int>(len) + 1)[0]) return;
    if (len + strlen(ext) < size) memcpy(path + len, ext, strlen(ext) + 1);
}
