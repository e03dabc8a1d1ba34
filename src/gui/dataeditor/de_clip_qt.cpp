/*
 * Moves the Data Editor's selection to and from the system clipboard. Copying has the engine build
 * text and a binary block, and both go into one QMimeData. Pasting hands the engine either the
 * block's bytes or a tc_source that reads the text through a callback, together with a
 * de_paste_ask whose callbacks put questions, repaint the view and announce the end. The repaint
 * callback reaches the view through a QPointer on the caller's stack, so the view may be destroyed
 * while a question is open.
 */
#include "gui/dataeditor/de_clip_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QStringEncoder>
#include <string>
#include <vector>

#include "dataeditor/de_clipboard.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_keepdrop.h"
#include "dataeditor/de_paste.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/importdialogs/imp_paste_special.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/main/vars_refresh.h"
#include "gui/shell/shell_loc.h"

const char* const DE_CLIP_BLOCK_MIME = "application/x-orvel-databinaryclip-v3";

namespace {

QString dcq_ex(const char* key) { return localizedUIEXStringForCKey(key); }

// Return goes to the first button and Escape to the last, so callers list the accepting answer
// first and the cancelling one last. The list must not be empty, because back() is taken from it.
// Callers compare the result with the numbers they paired with the keys.
int dcq_ask(int style, const char* message, const char* informative, const std::vector<std::pair<const char*, int>>& buttons)
{
    kit_alert a;
    a.style = style;
    a.message = dcq_ex(message);
    a.informative = dcq_ex(informative);
    bool first = true;
    for (const auto& [key, answer] : buttons) {
        a.buttons.push_back({dcq_ex(key), answer, first ? QStringLiteral("Return") : QString()});
        first = false;
    }
    a.buttons.back().key = QStringLiteral("Escape");
    return kit_alert_run(a);
}

// The clipboard's text in UTF-8; lossy when some of it (a lone surrogate)
// has no UTF-8 form.
bool dcq_read_text(void*, std::string* text, bool* lossy)
{
    const QMimeData* m = QApplication::clipboard()->mimeData();
    if (!m || !m->hasText()) return false;
    const QString s = m->text();
    // The encoder does its work when the result is turned into the QByteArray, so hasError() means
    // something only after that conversion.
    QStringEncoder enc(QStringEncoder::Utf8);
    const QByteArray b = enc(s);
    *lossy = enc.hasError();
    text->assign(b.constData(), static_cast<size_t>(b.size()));
    return true;
}

bool dcq_ask_lossy(void*)
{
    return dcq_ask(KIT_ALERT_INFORMATIONAL, "DATA_EDITOR_MSGBOX_LOSSY_UTF8_CONVERSION_WARNING_1",
                   "DATA_EDITOR_MSGBOX_LOSSY_UTF8_CONVERSION_WARNING_2",
                   {{"BTN_ALLOW_LOSSY_CONVERSION", 1000}, {"BTN_CANCEL", 1001}}) == 1000;
}

int32_t dcq_names_or_data(void*)
{
    const int a = dcq_ask(KIT_ALERT_WARNING, "DATA_EDITOR_MSGBOX_CONFIRM_TREAT_FIRST_ROW_AS_VARNAMES_OR_DATA_1",
                          "DATA_EDITOR_MSGBOX_CONFIRM_TREAT_FIRST_ROW_AS_VARNAMES_OR_DATA_2",
                          {{"BTN_VARIABLE_NAMES", 1000}, {"BTN_DATA", 1001}, {"BTN_CANCEL", 1002}});
    // Whatever is neither 1000 nor 1001 counts as cancel, so an unexpected result pastes nothing
    // by mistake.
    return a == 1000 ? DE_ASK_NAMES : a == 1001 ? DE_ASK_DATA : DE_ASK_CANCEL;
}

bool dcq_mismatch(void*)
{
    return dcq_ask(KIT_ALERT_WARNING, "DATA_EDITOR_MSGBOX_PASTE_MISMATCH_WARNING_1",
                   "DATA_EDITOR_MSGBOX_PASTE_MISMATCH_WARNING_2", {{"BTN_YES", 1000}, {"BTN_NO", 1001}}) == 1000;
}

void dcq_refresh(void* ctx)
{
    // ctx is the address of the caller's QPointer, not of the view; data() is null once the view
    // is gone and the repaint is skipped.
    if (auto* v = static_cast<QPointer<OVDataEditorGridView>*>(ctx)->data()) v->update();
}

// The pasted data changed outside any command: the panes and the grid
// follow as after one.
void dcq_finished(void*) { mw_data_changed(); }

// The ask keeps the address of self, not a copy, so self must outlive the engine call that
// receives the ask.
de_paste_ask dcq_asker(QPointer<OVDataEditorGridView>* self)
{
    de_paste_ask ask;
    ask.ctx = self;
    ask.names_or_data = dcq_names_or_data;
    ask.mismatch = dcq_mismatch;
    ask.refresh = dcq_refresh;
    ask.finished = dcq_finished;
    return ask;
}

}  // namespace

void de_clip_copy(OVDataEditorGridView* view)
{
    deGrid* g = view->grid();
    if (!g || g->creating) return;
    deg_copy_opts opts;
    opts.include_names = kit_pref_bool("includeVarName");
    opts.value_labels = kit_pref_bool("copyValueLabels");
    std::string text;
    std::vector<unsigned char> block;
    if (!deg_copy_selection(g, opts, &text, &block)) return;
    // setMimeData hands m over to the clipboard, so it is not deleted here.
    auto* m = new QMimeData;
    m->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    m->setData(QString::fromLatin1(DE_CLIP_BLOCK_MIME),
               QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
    QApplication::clipboard()->setMimeData(m);
}

void de_clip_paste(OVDataEditorGridView* view)
{
    deGrid* g = view->grid();
    if (!g || g->creating || !g->editable) return;
    if (!deg_paste_target_ok(g)) return;
    // A question waits for its answer in the middle of the paste, and the view may be closed
    // meanwhile; self is then null and the last update is skipped.
    QPointer<OVDataEditorGridView> self(view);
    const de_paste_ask ask = dcq_asker(&self);
    const QMimeData* m = QApplication::clipboard()->mimeData();
    const QString block_type = QString::fromLatin1(DE_CLIP_BLOCK_MIME);
    if (m && m->hasFormat(block_type)) {
        // A copy of the block: the clipboard may change while questions show.
        const QByteArray b = m->data(block_type);
        deg_paste_block(g, reinterpret_cast<const unsigned char*>(b.constData()), static_cast<size_t>(b.size()), ask);
    } else {
        tc_source src;
        src.read = dcq_read_text;
        src.ask_lossy = dcq_ask_lossy;
        deg_paste_text(g, src, nullptr, ask);
    }
    if (self) self->update();
}

void de_clip_paste_special(OVDataEditorGridView* view)
{
    deGrid* g = view->grid();
    if (!g || g->creating || !g->editable) return;
    QPointer<OVDataEditorGridView> target(view);
    // The grid may have been replaced, closed or made read-only by the time the options arrive, so
    // the callback fetches it anew and repeats the checks.
    imp_paste_special_run(view->window(), [target](const de_paste_opts& opts) {
        if (!target) return;
        deGrid* g = target->grid();
        if (!g || g->creating || !g->editable || !deg_paste_target_ok(g)) return;
        // The captured target is const inside the lambda, while dcq_asker needs a pointer to a
        // non-const QPointer that lives through the paste.
        QPointer<OVDataEditorGridView> self(target);
        tc_source src;
        src.read = dcq_read_text;
        src.ask_lossy = dcq_ask_lossy;
        deg_paste_text(g, src, &opts, dcq_asker(&self));
        if (self) self->update();
    });
}
