// A user's file that a window loaded and can save back, as it was on disk
// when the window last read or wrote it. When another program appends to
// it, replaces it or removes it meanwhile, the window finds out on its
// activation and before each save by comparing that record with the file
// now, and asks the user (a sheet on the window) before anything the user
// did not see is overwritten.
#pragma once
#include <QString>
#include <functional>

class QWidget;
struct stat;

struct file_disk_stamp {
    bool known = false;  // a file was looked at (untitled: never)
    bool exists = false;
    long long size = 0;
    long long mtime_ns = 0;
    unsigned long long dev = 0;
    unsigned long long ino = 0;
};

// The file at the path now; from a descriptor's or a path's stat.
file_disk_stamp file_disk_stamp_of(const QString& path);
file_disk_stamp file_disk_stamp_of_stat(const struct stat& st);
// The same file with the same bytes as far as size, change time and
// identity tell (a file replaced by a rename is another file).
bool file_disk_same(const file_disk_stamp& a, const file_disk_stamp& b);

enum file_disk_outcome {
    FILE_DISK_UNCHANGED,  // nothing to ask: go on
    FILE_DISK_KEEP,       // changed or removed, and the window's version is kept: go on
    FILE_DISK_RELOAD,     // the user asked for the file as it is on disk now
    FILE_DISK_CANCEL,     // before a save: the removed file is not created again
    // Escape on the question over a changed file: nothing changes (the
    // window's text, its record of the file and the file all stay; a save
    // does not go on). The file as it is now is the window's aside record.
    FILE_DISK_ASIDE,
};

struct file_disk_check {
    QString path;
    file_disk_stamp stamp;   // as the window last read or wrote the file
    bool was_there = false;  // the file existed when the window read or wrote it
    bool before_save = false;
    // The title of the button that keeps the window's version (a text key
    // of the ui_ex table: the script's text, the project).
    const char* keep_key = "BTN_KEEP_MY_TEXT";
    QWidget* window = nullptr;  // the sheet's window
    // The file as it was when the user last put its question aside: an
    // activation does not ask about that file again, a save does.
    file_disk_stamp aside;
};

// Compares the file with the record and calls done, at once when there is
// nothing to ask, else once the user has answered: the outcome and the
// file as it is now (the window's new record when it keeps its version).
// Activation: a file changed asks Reload or Keep; a file removed is
// reported once. Before a save: a file changed asks the same; a file
// removed since it was read (reported or not) asks whether to create it
// again (Save) or not (Cancel). Escape answers each question by what
// changes nothing: Cancel, OK, or (a file changed) FILE_DISK_ASIDE.
void file_disk_check_run(const file_disk_check& check, std::function<void(file_disk_outcome, const file_disk_stamp&)> done);

// The session verb `outside` (append, replace, remove a file as another
// program would), for the windows' scripted sessions.
void file_disk_script_install();
