// Session set-up that the interpreter owns: the system globals, the queue of
// start-up alerts and the batch-mode log.
#pragma once

// The system directories and search path (searchpath.h), then the system
// globals: S_MODE (batch jobs only), S_level, S_MACH, S_OSDTL, S_OS,
// S_FLAVOR, S_ADO and the function-key texts F1, F2, F7 and F8. 0.
int session_globals_init();

// What this machine is, as the globals give it (uname(2) underneath):
// S_OS is "Unix" ("MacOSX" on a Mac), S_MACH names the hardware
// ("PC (64-bit x86-64)", "PC (64-bit ARM)", ...), S_OSDTL is the kernel
// release as major.minor.patch.
const char* sys_os_name();
const char* sys_machine_type();
const char* sys_os_detail();

// Start-up failures wait in four slots of 254 bytes and are shown together
// in one alert (the interface's start-up alert, else the standard error).
// A message goes into the first free slot; when none is free the four are
// shown first. Null shows what is queued.
void startup_alert(const char* message);

// Opens the batch-mode log named after the do-file of the command (or
// orvel.log / orvel.ovtx) and attaches it to the Results stream.
int batch_log_open(const char* command, int ovtx);
// The command text and log name of the batch job, for the closing message.
const char* batch_label();
const char* batch_log_name();
int batch_log_fd();

// Takes what session_reset puts back: the settings and version
// (set_snapshot_take) and the dataset store's memory settings and layout.
void session_snapshot_take();
// Puts the session back as the snapshot found it, for a host that runs one
// session after another in one process (the fuzz targets, the transcript
// runner): no data, value labels or characteristics, the store's settings
// (a new store, through the core's release_dataset and init_dataset hooks,
// when they changed), no programs, scalars, macros but the system globals,
// matrices, constraints, saved results, class objects, matrix-language
// functions and values, or timers; the settings and version of the
// snapshot; the random-number generators, the sort seed, temporary names,
// class-object keys and the review ring started over; the leap-second table
// and the system directories read again when next needed; Break off.
// Nothing the old session's objects print as they go is shown.
void session_reset();
