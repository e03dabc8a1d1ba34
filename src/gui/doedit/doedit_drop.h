// Files dropped on a script's view and files inserted into it: the drop
// actions (insert contents, path, relative path or name; open in the
// editor or as the program opens files) and the pop-over that offers them
// under the drop point.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

class OVDoEditDocument;
class OVDoEditView;
class QWidget;

enum : int {
    DOEDIT_DROP_INSERT_CONTENTS = 0,
    DOEDIT_DROP_INSERT_PATH = 1,
    DOEDIT_DROP_INSERT_RELATIVE_PATH = 2,
    DOEDIT_DROP_INSERT_NAME = 3,
    DOEDIT_DROP_OPEN_IN_EDITOR = 4,
    DOEDIT_DROP_OPEN_IN_ORVEL = 5,
};

// The document the view shows; null when it shows none.
OVDoEditDocument* doedit_document_of_view(const OVDoEditView* v);
// Carries out the drop action for the files at the byte position (the
// document gives the encoding of contents and the folder of relative
// paths; null: UTF-8 and full paths). Everything but opening is one undo step.
void doedit_handle_filenames_dropped(OVDoEditView& v, OVDoEditDocument* doc, long position, const QStringList& names,
                                     int action);
// The files dropped at the position: inside an editor window the pop-over
// asks what to do, elsewhere "doeditDropType" says.
void doedit_did_drop_filenames(OVDoEditView& v, long position, const QStringList& names);
// Inserts the file's text in place of the selection (at the caret) as one undo step; false (and
// nothing inserted) when it cannot be read or decoded.
bool doedit_insert_file(OVDoEditView& v, const QString& path, uint64_t encoding);
// Insert File: an Open panel (a sheet on the window) and, when a file is
// chosen, its text inserted at the caret in UTF-8.
void doedit_insert_document(OVDoEditView& v, QWidget* window);
// The pop-over of the last drop while it shows, else null.
QWidget* doedit_drop_popover();
