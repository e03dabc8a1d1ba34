// A window's frame kept in the preferences as "x y width height", the form
// every document window saves under its own key; the window those windows
// stand on, and the way a kind of them lays its windows out.
#pragma once

class QWidget;

#include <QList>
#include <QMargins>
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <functional>

// Writes the window's geometry under key (nothing when it is unchanged);
// with a valid size, the window's origin with that size (the frame a window
// goes back to once a mode that resized it ends).
void kit_save_frame(const QWidget* window, const char* key, QSize size = QSize());
// Gives the window the frame kept under key; false, and the window left
// alone, when none is kept or it is not four numbers with a width and a
// height of at least least's. With more, the four may be followed by other
// fields (the main window keeps its screen's room after its frame).
bool kit_restore_frame(QWidget* window, const char* key, QSize least = QSize(100, 100), bool more = false);
// Moves a window whose frame is not inside the available part of its
// screen inside it, shrinking one larger than that part to it (down to the
// window's least size, the rest at its top left corner): a saved frame from
// a larger screen, or a default one wider than this screen, leaves no edge
// out of reach where no window manager moves it.
void kit_fit_frame(QWidget* window);
// The room a window's frame takes round its inside, as the X server has it
// once a window manager framed the window; before that (a window just
// shown, whose frame comes later), the widest frame round the program's
// other framed windows, the best guess of the one it will get.
QMargins kit_window_border(const QWidget* window);
// Puts the window in the middle of the room its screen leaves for windows.
void kit_centre_frame(QWidget* window);
// A window's first frame: that size, in the middle of the room its screen
// leaves for windows, as a window of that size (whatever size it takes).
void kit_default_frame(QWidget* window, QSize size);
// Moves the window to at and gives the point a step down and right of it,
// where the next window of a cascade goes.
QPoint kit_cascade_step(QWidget* window, QPoint at);

// A document window (do-file editor, Viewer, graph, SEM): it takes drops,
// is kept once closed, and tells its kind when its frame moves and when it
// becomes or stops being the key window.
class OVFramedWindow : public QMainWindow {
public:
    explicit OVFramedWindow(const char* name);

protected:
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The frame moved or changed size (after the window's own handling).
    virtual void frameChanged() {}
    virtual void becameKey() {}
    virtual void resignedKey() {}
};

// What a kind of document window keeps of its frames: the preference key
// and the size a window takes with none kept. While the kind lays its
// windows out again, or while held says so (the preferences being reset:
// the frame being undone is not kept), their frames move for the settings,
// not the user, and none is saved.
class kit_frame_kind {
public:
    kit_frame_kind(const char* key, std::function<QSize()> size, bool (*held)() = nullptr)
        : key_(key), size_(std::move(size)), held_(held)
    {
    }

    const char* key() const { return key_; }
    QSize size() const { return size_(); }
    // Saves the window's frame (see kit_save_frame), unless it is hidden,
    // held or the kind lays its windows out.
    void save(const QWidget* window, QSize plain = QSize()) const;
    bool restore(QWidget* window) const { return kit_restore_frame(window, key_); }
    // A new window: the frame kept, else the default size, in the middle of
    // the screen when centre.
    void place(QWidget* window, bool centre) const;
    // Moves the window to the kind's cascade point (the first window of the
    // kind starts it at its own place) and steps the point down and right.
    void cascade(QWidget* window, bool first);

    // How the kind lays its windows out: each window before its frame is
    // given (its toolbar filled afresh), after it (saved: its kept frame was
    // given) and just before it is shown; at_origin: a window with no frame
    // kept goes to the screen's corner at the default size; flush: the
    // moves and resizes pending are delivered while no frame is saved.
    struct layout {
        std::function<void(int index)> before;
        std::function<void(int index, bool saved)> after;
        bool at_origin = false;
        bool flush = false;
    };
    // Lays the windows out again: from the frame kept, or (use_defaults,
    // the frame kept forgotten) at the default size with the first centred;
    // each a step down and right from the one before, shown in front.
    void apply(const QList<QWidget*>& windows, bool use_defaults, const layout& how);

private:
    const char* key_;
    std::function<QSize()> size_;
    bool (*held_)();
    QPoint cascade_;
    bool applying_ = false;
};

// A window's bars: its menu bar, its horizontal toolbars and the panes
// marked as bars (the line a user types commands into), as shown, in the
// screen's terms: what a window opened over it must leave in sight.
QList<QRect> kit_frame_bars(const QWidget* window);
// Marks a pane as one of its window's bars.
void kit_frame_mark_bar(QWidget* pane);
// Moves a window about to be shown down its cascade until its frame
// covers no bar of another shown window, shortening it to the room left
// where it would run off the screen; where even its least height does not
// fit below the bars, it stays where it was put.
void kit_place_clear_of_bars(QWidget* window);
// Whether the window's present size is the one placing it gave, once: a
// window that shows its size while the user resizes it keeps quiet then.
bool kit_resize_was_placement(QWidget* window);
// From now on every plain window (not a pop-up, tool or modal one) is
// placed clear of the other windows' bars as it is shown, on X.
void kit_place_watch();
