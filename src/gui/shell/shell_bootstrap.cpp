/*
 * Builds the main window and joins it to the engine in both directions: command text goes out
 * through kit_push_command, and Results records come back through shell_results_sink.
 * gui_run_app_qt makes the objects once and keeps them in bw, which the other functions read. The
 * panes come either from the builder set beforehand or from build_bootstrap_panes, so the command
 * functions try the builder's hooks first and then the built-in field. Until the start has run,
 * those functions find null pointers and do nothing.
 */
#include "gui/shell/shell_bootstrap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <string>

#include "core/key_ring.h"
#include "core/out_record.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_question_keys.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_controllers.h"
#include "gui/shell/shell_dbus.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_panels.h"
#include "gui/shell/shell_string.h"

namespace {

class OVCommandField : public QLineEdit {
public:
    explicit OVCommandField(QWidget* parent) : QLineEdit(parent) { setObjectName("commandView"); }
    void submit()
    {
        const QByteArray b = text().toUtf8();
        // A true result keeps the text in the field, so the user can shorten the line and send it
        // again; the field is cleared only after the push has gone through.
        if (kit_push_command(b.constData(), true)) return;  // a line too long was refused with a beep
        clear();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // A -more- pause takes the key; one that begins a command is kept.
        if (kit_more_unanswered()) {
            const QByteArray t = e->text().toUtf8();
            if (!kit_more_answer(e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter, t.toStdString())) return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            submit();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

std::function<shell_main_parts(KBResponderNotifyingWindow*)> main_builder;

// The one set of start-up objects. With a builder, command stays null and parts is filled; without
// one, parts stays empty and results and command point at the built-in widgets.
struct bootstrap_window {
    QApplication* app = nullptr;
    OVApplication* ov = nullptr;
    OVAppDelegate* delegate = nullptr;
    KBResponderNotifyingWindow* main = nullptr;
    QPlainTextEdit* results = nullptr;
    OVCommandField* command = nullptr;
    shell_main_parts parts;
    bool partial_shown = false;  // the last line of the view is a partial line
    bool any_line = false;
} bw;

void build_bootstrap_panes();

// QApplication keeps a reference to argc and uses argv for as long as it lives, so these have
// static storage. The program's own arguments aren't passed to Qt.
int qt_argc = 1;
char qt_arg0[] = "orvel-gui";
char* qt_argv[] = {qt_arg0, nullptr};

// Writes at the end of the document, whatever the user has selected in the view. A partial line is
// replaced in its own block: "ab" partial, "abc" partial, then "abcd" complete leave one block,
// "abcd", and the next line opens a new one. Without a Results view it does nothing.
void results_line(const std::string& line, bool partial)
{
    if (!bw.results) return;
    QTextCursor c(bw.results->document());
    c.movePosition(QTextCursor::End);
    if (bw.partial_shown) {
        // A partial line is shown again whole, or with more of it.
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        // Only the last block is selected here, so the finished lines above it stay.
        c.removeSelectedText();
    } else if (bw.any_line) {
        // Skipped for the very first line, which fills the block an empty document already has;
        // otherwise the Results would begin with a blank line.
        c.insertBlock();
    }
    c.insertText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    bw.any_line = true;
    bw.partial_shown = partial;
    bw.results->verticalScrollBar()->setValue(bw.results->verticalScrollBar()->maximum());
}

}  // namespace

// The order matters: QApplication must exist before any widget, and bw.main must be set before the
// panes are built, since build_bootstrap_panes reads it.
void gui_run_app_qt(int, char**)
{
    bw.app = new QApplication(qt_argc, qt_argv);
    bw.ov = new OVApplication(bw.app);
    bw.delegate = new OVAppDelegate;
    // Whether the program is in the background decides the end-of-command notice.
    QObject::connect(bw.app, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState st) {
        if (!bw.delegate) return;
        if (st == Qt::ApplicationActive) bw.delegate->applicationDidBecomeActive();
        else bw.delegate->applicationDidResignActive();
    });
    new OVAlertPanels;
    // Keys typed while a question comes up are kept from the start.
    kit_question_keys_start();
    bw.main = new KBResponderNotifyingWindow;
    bw.main->setObjectName("main");
    bw.main->setWindowTitle(QStringLiteral("Orvel"));
    if (main_builder) {
        bw.parts = main_builder(bw.main);
        bw.results = bw.parts.results;
    } else {
        build_bootstrap_panes();
    }
    bw.delegate->buildMenus(bw.main->menuBar());
    kit_set_menu_bar(bw.main->menuBar());
    kit_window_register("main", bw.main);
    if (!main_builder) bw.main->resize(800, 600);
    // Each window opened from now on leaves the bars of those open in sight.
    kit_place_watch();
    kit_bring_front(bw.main);
    if (QWidget* c = shell_command_view()) c->setFocus();
    shell_dbus_start();
    bw.ov->run();
}

// Has to be called before gui_run_app_qt, which looks at the builder only while it sets up the
// window.
void shell_set_main_builder(std::function<shell_main_parts(KBResponderNotifyingWindow*)> build)
{
    main_builder = std::move(build);
}

namespace {
void build_bootstrap_panes()
{
    auto* centre = new QWidget(bw.main);
    auto* layout = new QVBoxLayout(centre);
    bw.results = new QPlainTextEdit(centre);
    bw.results->setObjectName("winInfoView");
    bw.results->setReadOnly(true);
    bw.results->setLineWrapMode(QPlainTextEdit::NoWrap);
    bw.results->setFont(OVViewController::defaultFixedFont());
    // Clicking the Results leaves the keyboard focus in the command field.
    bw.results->setFocusPolicy(Qt::NoFocus);
    bw.command = new OVCommandField(centre);
    bw.command->setFont(OVViewController::defaultFixedFont());
    layout->addWidget(bw.results, 1);
    layout->addWidget(bw.command);
    bw.main->setCentralWidget(centre);
}
}  // namespace

QWidget* shell_main_window() { return bw.main; }
QWidget* shell_command_view() { return bw.parts.command ? bw.parts.command : bw.command; }

void shell_set_command_text(const char* text)
{
    if (bw.parts.set_text) return bw.parts.set_text(text);
    if (bw.command) bw.command->setText(stringWithOrvelString(text));
}

void shell_submit_command()
{
    if (bw.parts.submit) return bw.parts.submit();
    if (bw.command) bw.command->submit();
}

// Replaces whatever the built-in field holds, so a half-typed line there is lost.
void submitCStringCommand(const char* text)
{
    shell_set_command_text(text);
    shell_submit_command();
}

// Op 1 is a finished line, op 2 a partial one and op 5 a pause; only the pause returns a key, the
// others 0. Without a Results view the pause still takes its key.
int32_t shell_results_sink(void*, const uint8_t* data, int op)
{
    switch (op) {
    case 1:
    case 2: {
        char text[1100];
        const int len = out_record_plain_text(data, text, sizeof text);
        results_line(std::string(text, static_cast<size_t>(len)), op == 2);
        return 0;
    }
    case 5: {
        // -more-: shown as the last line until a key answers.
        char text[256];
        const int len = out_record_plain_text(data, text, sizeof text);
        results_line(std::string(text, static_cast<size_t>(len)), true);
        const int32_t key = key_ring_pop_more();
        // Blanks the prompt but leaves its block marked partial, so the next output takes its
        // place without a gap.
        results_line("", true);
        return key;
    }
    default: return 0;
    }
}
