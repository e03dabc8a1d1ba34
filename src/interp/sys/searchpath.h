// File names and the search path.
//
// Much of what the engine runs lives in files found at run time along the
// ado-path: command files, classes, styles, help and dialog files. The
// ado-path is the global macro S_ADO, a list of directories separated by
// ";" (entries may be double-quoted or compound-quoted); the codewords
// ORVEL, BASE, SITE, UPDATES, PLUS (also QRBPLUS), PERSONAL and OLDPLACE
// stand for the system directories, "." for the working directory. In each
// directory a file is looked for directly and then in the subdirectory
// named by its first character (a.ado under "a"); styles, Java archives and
// resources have their own subdirectories instead (style, jar, resource).
//
// The system directories come from the installation directory (ORVEL;
// BASE, SITE and UPDATES below it in ado/) and from the user's folder
// $XDG_CONFIG_HOME/orvel/, or ~/.config/orvel/ when XDG_CONFIG_HOME is not
// set (PLUS and PERSONAL below it in ado/), which is also where the
// start-up looks for profile.do. OLDPLACE is ~/ado/.
//
// The name routines work on caller buffers of PATH_MAX_ORVEL bytes; "/",
// ":" and "\" all count as directory separators when a name is taken apart.
#pragma once
#include <cstdint>

#include "core/file_door.h"

// ---- System directories -------------------------------------------------------

// The codewords of the directory table, in table order.
enum path_sysdir_id : int { SYSDIR_ORVEL, SYSDIR_BASE, SYSDIR_SITE, SYSDIR_UPDATES,
                            SYSDIR_PLUS, SYSDIR_PERSONAL, SYSDIR_OLDPLACE, SYSDIR_COUNT };

// Sets up the directory table and the start-up copy of the search path
// (the environment variable S_ADO, else the default list) once per run.
// 0, or 1 when the installation directory is not known yet.
int prog_adopath_init();
// Forgets the table (sysdir set's changes too), so that the next use sets it
// up again from the home folder and the environment (a new session).
void prog_adopath_forget();
// The default search path.
extern const char PATH_DEFAULT_ADO[];
// The directory of a codeword (exact, upper case; QRBPLUS is PLUS), or null
// for a word that is no codeword. Every non-empty directory ends in "/".
const char* path_sysdir(const char* codeword);
const char* path_sysdir_by_id(int id);
// The longest directory text a codeword may hold, without its terminator
// (a text of exactly this length must end in "/").
constexpr int PATH_SYSDIR_MAX = 5286;
// Stores a directory for a codeword (a "/" is appended when missing).
// 0; 198 for ORVEL and for a directory too long; 111 for no codeword.
// Nothing is printed.
int32_t path_sysdir_set(const char* codeword, const char* dir);
// The user's folder (with a trailing "/"; empty when no home is known).
const char* path_user_dir();

// ---- The search path ----------------------------------------------------------

// The next entry of a search-path list at pos into entry (PATH_MAX_ORVEL
// bytes), quotes removed. The position after the entry, or null at the end
// of the list, at an unclosed quote and at an entry longer than
// limit - reserve bytes (which ends every search there).
constexpr int PATH_ENTRY_LIMIT = 5156;
const char* path_list_next(const char* pos, int reserve, char* entry, int limit = PATH_ENTRY_LIMIT);
// A codeword entry becomes its directory; any other non-empty entry gets a
// "/" at its end unless it has one. Returns entry.
char* path_sysdir_expand(char* entry);
// The search path in force: S_ADO, or during start-up the start-up copy.
// Null when there is none.
const char* path_ado_list();

// Looks for name.ext (name alone when ext is null or empty) along the
// search path; the n-th existing candidate (n from 1) goes to out
// (PATH_MAX_ORVEL bytes). 1 found, 0 not.
int path_find_ado(const char* name, const char* ext, int n, char* out);
// As path_find_ado with two names, name.ext1 and name.ext2: in each place
// the first is tried before the second, and one place counts once.
int path_find_ado2(const char* name, const char* ext1, const char* ext2, int n, char* out);
// As path_find_ado with every entry taken as written (no codewords).
int path_find_ado_literal(const char* name, const char* ext, char* out);
// Each directory of the search path joined with name, no subdirectories;
// the first existing file replaces name (PATH_MAX_ORVEL bytes). 1 or 0.
int path_find_on_adopath(char* name);
// Once per process: every file with the extension ".resource" in each
// directory of the search path and its "resource" subdirectory goes to
// each (its full path). 1 (at once after the first time), 0 without a path.
int path_scan_resources(void (*each)(const char* path));
// The names (without folder and extension) of the files with extension ext
// ("." put in front when missing) in each directory of S_ADO and its
// subdirectories a to z: one list in slots (count slots of slot_len bytes
// each, names cut to slot_len - 1 bytes, at most count - 1 per directory),
// sorted byte-wise without duplicates once a second directory adds names.
// The number of names.
int path_list_files(char* slots, int slot_len, int count, const char* ext);
// The Java class path of S_ADO into out (capacity bytes): each directory
// and its subdirectory jar, each followed by ":" and then by its .jar files,
// each followed by ":". 0, or 5001 when it would not fit (what fits stays).
int32_t path_java_classpath(char* out, int capacity);
// 1 when path is a directory that can be opened.
int path_dir_exists(const char* path);

// The table as sysdir lists it; the Break flag.
int32_t path_sysdir_list();

// ---- File names ---------------------------------------------------------------

// dir and name joined by "/"; leading "../" steps of name climb out of
// dir. dst may be dir. Returns dst.
char* prog_path_join(char* dst, const char* dir, const char* name);
// The directory part (without the last separator; "/" for the root) and
// the last component; either output may be null.
void prog_path_split(const char* path, char* dir_out, char* name_out);
// The last component of path (a pointer into it).
const char* prog_path_base(const char* path);
// The extension with its dot into dst, looking at most n - 1 characters
// back and never at the first character; "" when there is none.
char* prog_path_ext(char* dst, const char* path, int n);
// Cuts the extension off in place; returns path.
char* prog_path_noext(char* path);
// 1 when the extension is one of the text-file types or one of the types
// kept along the search path (exact, case-sensitive).
int prog_ext_is_text(const char* path);
int prog_ext_on_adopath(const char* path);
// The subdirectory a file lives in along the search path: "style", "jar"
// or "resource" for those extensions, else the file's first character.
char* prog_subdir_for(const char* file, char* dst);
// An absolute form of path relative to cwd (the working directory when
// null) in dst of size bytes; null when it does not fit or cannot be formed.
// Unless keep_dot, one final "." that ends a file name is dropped.
char* prog_path_absolute(const char* path, const char* cwd, char* dst, int size, int keep_dot);

// Source names of the package commands. DISKETTE and CD ask the interface
// for a path, which replaces the name (603 "QRB diskette not mounted" when
// none is chosen, as always in the terminal); ORVEL and ORVEL/... stand
// for the package site.
int32_t prog_source_diskette(char* name, int quoted);
int32_t prog_source_cd(char* name, int quoted);
char* prog_source_site(char* name);
inline constexpr const char* PATH_PACKAGE_SITE = FILE_PACKAGE_SITE;
