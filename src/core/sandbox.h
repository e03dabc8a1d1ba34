// The engine embedded in a harness that feeds it input it does not trust
// (the fuzz targets under fuzz/). While a sandbox folder is set, nothing a
// command does reaches the machine beyond that folder: files are created,
// replaced and erased only inside it, only regular files are read (a device
// or a pipe could hold a command forever), no process is started, no
// plug-in is loaded, no Java machine is started, waits are skipped and exit does not end the process.
// The program itself never sets it.
#pragma once

// The sandbox folder (an absolute path without a trailing "/"), or "".
extern char sandbox_dir[4096];

inline bool sandbox_on() { return sandbox_dir[0] != 0; }
// Whether a Java machine may start inside the sandbox: no, unless the
// harness drives the Java bridge itself and says so (a machine started by
// any input stays for every later one, with threads of its own).
extern bool sandbox_java_allowed;
inline bool sandbox_java_refused() { return sandbox_on() && !sandbox_java_allowed; }
// Confines the engine to dir (made absolute); "" or null lifts the fence.
// 0, or 1 when dir does not name a folder.
int sandbox_set(const char* dir);
// Whether a file of this name (as the file door cleaned it) may be created,
// replaced or erased: always outside a sandbox, else only when its folder
// lies inside the sandbox folder.
bool sandbox_may_write(const char* path);
// When set (a harness that holds a write anywhere but where it expects one
// to be a fault), called with every name sandbox_may_write is asked about,
// before the answer.
extern void (*sandbox_write_watch)(const char* path);
// Whether this name may be opened for reading: always outside a sandbox,
// else only when it names a regular file (or nothing, so that the reader
// reports it missing).
bool sandbox_may_read(const char* path);
