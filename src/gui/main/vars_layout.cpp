/*
 * Saves and restores a header's column layout as base64 text under a preference key, and hands a
 * window's frame to the preference helpers. The keeper delays such writes: schedule marks one as
 * pending and restarts the timer, and the timeout or the destructor ends in flush, which saves
 * once per pending mark.
 */
#include "gui/main/vars_layout.h"

#include <QByteArray>
#include <QHeaderView>
#include <string>

#include "gui/kit/kit_defaults.h"
#include "gui/shell/prefs_object.h"

void vars_save_columns(const char* key, const QHeaderView* h)
{
    if (!h || OVPreferences::resetting()) return;
    const QByteArray text = h->saveState().toBase64();
    // An unchanged layout is not written again.
    if (kit_pref_text(key) != text.toStdString()) kit_pref_set_text(key, text.constData());
}

bool vars_restore_columns(const char* key, QHeaderView* h, int shown, int first)
{
    const std::string v = kit_pref_text(key);
    if (!h || v.empty()) return false;
    // Whether a layout fits shows only after restoreState has applied it, so the old state is kept
    // to go back to.
    const QByteArray before = h->saveState();
    if (!h->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(v)))) return false;
    // A layout of another build of the table (other column count), or one
    // that hides the name or moves the arrow off the front, is not taken.
    const bool fits = shown >= 0 && shown < h->count() && !h->isSectionHidden(shown) &&
                      (first < 0 || h->visualIndex(first) == 0);
    if (!fits) h->restoreState(before);
    return fits;
}

void vars_save_manager_frame(const QWidget* w)
{
    if (w) prefs_save_window_frame(kVariablesManagerFrameName, w);
}

bool vars_restore_manager_frame(QWidget* w) { return prefs_restore_window_frame(kVariablesManagerFrameName, w); }

vars_layout_keeper::vars_layout_keeper(std::function<void()> save) : save_(std::move(save))
{
    timer_.setSingleShot(true);
    timer_.setInterval(400);
    QObject::connect(&timer_, &QTimer::timeout, [this] { flush(); });
}

vars_layout_keeper::~vars_layout_keeper() { flush(); }

void vars_layout_keeper::schedule()
{
    pending_ = true;
    // Starting a running timer restarts it: changes at 0, 100 and 300 ms give one save at 700 ms.
    timer_.start();
}

void vars_layout_keeper::flush()
{
    timer_.stop();
    if (!pending_) return;
    pending_ = false;
    if (save_) save_();
}
