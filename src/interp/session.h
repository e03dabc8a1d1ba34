// Session set-up that the interpreter owns: the system globals and the
// batch-mode log.
#pragma once

int session_globals_init();
// Opens the batch-mode log named after the do-file of the command (or
// orvel.log / orvel.ovtx) and attaches it to the Results stream.
int batch_log_open(const char* command, int ovtx);
// The command text and log name of the batch job, for the closing message.
const char* batch_label();
const char* batch_log_name();
int batch_log_fd();
