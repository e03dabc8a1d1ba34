// Names of the files the dataset-file commands read and write: the
// extension a name gets when it has none.
#pragma once
#include <cstddef>

// Appends ext (with its dot, ".csv") to path when the last component of
// path has no extension and the result fits in size bytes; an extension of
// any length is recognised. An extension is a "." after the first
// character of the last component ("/", "\" and ":" end components).
void fio_default_ext(char* path, size_t size, const char* ext);

// The name of a dataset file as given (an opening quote dropped), with "."
// and ext appended when its last path component has no "." (nor the name
// ends with ':'); with absolute, a relative name is put after the current
// directory. dst holds PATH_MAX_ORVEL bytes.
void fio_path_with_ext(const char* given, const char* ext, int absolute, char* dst);
