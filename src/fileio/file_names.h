// Names of the files the dataset-file commands read and write.
#pragma once
#include <cstddef>

// Appends ext (with its dot, ".csv") to path when the last component of
// path has no extension and the result fits in size bytes; an extension of
// any length is recognised.
void fio_default_ext(char* path, size_t size, const char* ext);
