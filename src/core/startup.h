// Start-up, the main loop and shutdown of the engine.
#pragma once
#include <string>
#include <cstdint>

extern int32_t init_stage;          // how far start-up got
extern uint8_t launched_with_args;
extern int32_t batch_mode;          // 0 interactive, 1 batch, 2 batch without the logo
extern uint8_t batch_no_prompt;
extern uint8_t batch_canceled;
extern uint8_t batch_marker;        // other parts avoid interactive behaviour
extern uint8_t engine_busy;
extern uint8_t no_update_prompt;
extern uint8_t init_relaunch_pending;
extern char session_tmpfile[4300];
extern char install_dir[4096];      // the installation directory, with a trailing "/"

// The process entry: start-up, profile files, the first command, the main loop.
int orvel_main(int argc, char** argv);
// What the process does before it reads its options: finds the program's
// folder (the installation directory is looked for from it), the temporary
// folder and the preferences. A host that runs the engine in its own
// process (the fuzz targets) calls it and then init_engine.
void init_process(const char* argv0);
// -1 stop, 0 started, 1 started with a first command waiting in the command line.
int init_engine(int argc, char** argv);
// Ends the session: closes what it left open, saves the preferences, removes
// its temporary files and ends the process with flag as its exit status
// (1 a failed start-up, a batch job's return code). Under sessions_in_process the
// process goes on: session_ended is set and the host starts the next session.
void init_shutdown(int flag);
// Set by a host that runs one session after another in one process (the
// transcript runner); session_ended says that the running one has ended.
extern uint8_t sessions_in_process;
extern uint8_t session_ended;
// What orvel_main runs once start-up is done, until the input ends or exit:
// the profile files, then a prompt and a command line at a time.
void run_session();
int init_constants(int options);
void init_tmpdir();
int init_dataset();
void init_logo(int options);
void util_fatal(const char* message, int abort_flag);
// Becomes the new program (after an update installed itself): an exec of
// ORVEL/NAME.app/NAME, else of the running executable, with the arguments
// this process had.
void init_relaunch();
// Where a profile or a file opened with the search bit lies: the
// installation directory first when prefer_program_dir (for a name that
// begins with none of ".", "/", "~"), then the name as given, each PATH
// element, the user's configuration directory, HOME and the installation
// directory. true with the path in found.
bool path_find_profile(const char* name, int prefer_program_dir, std::string* found);

// Run-time constants set by init_constants.
extern double const_mv_double;      // .
extern double const_mv_z;           // .z
extern float const_mv_float;        // . of floats
extern double const_big;            // 2^333
extern double const_max_double;     // largest non-missing double
extern double const_min_double;     // most negative double of the program's range
extern double const_most_neg;       // most negative finite double
extern double const_min_normal;     // smallest positive normal double
extern double const_eps;            // double epsilon
extern double const_tiny;
extern double const_max_float;      // largest non-missing float
extern double const_min_float;
extern double const_float_eps;
extern double const_two_pi;
extern double const_ln_two_pi;
