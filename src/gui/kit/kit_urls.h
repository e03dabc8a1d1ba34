// The system's opener of links (QDesktopServices), stood in for while a
// script runs the session: every URL the program hands it, whichever
// window asks (a Viewer's link, a Help menu item, the About window's
// banner), is kept instead of opening a browser or a reader, and the verb
// `opened` shows those kept since it was last used, one "opened URL" a line.
#pragma once
#include <QObject>
#include <QUrl>

// Takes the schemes the program opens; once, when a script is loaded.
void kit_urls_catch();

// The receiver the opener hands a caught URL to (its handlers are named
// slots).
class kit_url_catcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url);
};
