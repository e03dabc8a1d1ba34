#include "gui/shell/shell_bootstrap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>
#include <string>

#include "core/key_ring.h"
#include "core/out_record.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_controllers.h"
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
        if (kit_push_command(b.constData(), true)) return;  // a line too long was refused with a beep
        clear();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // A single-key wait (-more-) takes each key's first byte at once.
        if (key_more_waiting) {
            const QByteArray t = e->text().toUtf8();
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) kit_push_key(13);
            else if (!t.isEmpty()) kit_push_key(static_cast<unsigned char>(t[0]));
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            submit();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

struct bootstrap_window {
    QApplication* app = nullptr;
    OVApplication* ov = nullptr;
    OVAppDelegate* delegate = nullptr;
    KBResponderNotifyingWindow* main = nullptr;
    QPlainTextEdit* results = nullptr;
    OVCommandField* command = nullptr;
    bool partial_shown = false;  // the last line of the view is a partial line
    bool any_line = false;
} bw;

shell_pane_makers pane_makers;

int qt_argc = 1;
char qt_arg0[] = "orvel-gui";
char* qt_argv[] = {qt_arg0, nullptr};

void results_line(const std::string& line, bool partial)
{
    if (!bw.results) return;
    QTextCursor c(bw.results->document());
    c.movePosition(QTextCursor::End);
    if (bw.partial_shown) {
        // A partial line is shown again whole, or with more of it.
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else if (bw.any_line) {
        c.insertBlock();
    }
    c.insertText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    bw.any_line = true;
    bw.partial_shown = partial;
    bw.results->verticalScrollBar()->setValue(bw.results->verticalScrollBar()->maximum());
}

}  // namespace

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
    bw.main = new KBResponderNotifyingWindow;
    bw.main->setObjectName("main");
    bw.main->setWindowTitle(QStringLiteral("Orvel"));
    auto* centre = new QWidget(bw.main);
    auto* layout = new QVBoxLayout(centre);
    QWidget* results_pane = pane_makers.results ? pane_makers.results(centre) : nullptr;
    if (!results_pane) {
        bw.results = new QPlainTextEdit(centre);
        bw.results->setObjectName("winInfoView");
        bw.results->setReadOnly(true);
        bw.results->setLineWrapMode(QPlainTextEdit::NoWrap);
        bw.results->setFont(OVViewController::defaultFixedFont());
        bw.results->setFocusPolicy(Qt::NoFocus);
    }
    bw.command = new OVCommandField(centre);
    bw.command->setFont(OVViewController::defaultFixedFont());
    layout->addWidget(results_pane ? results_pane : bw.results, 1);
    layout->addWidget(bw.command);
    if (QWidget* review = pane_makers.review ? pane_makers.review(bw.main) : nullptr) {
        auto* split = new QSplitter(Qt::Horizontal, bw.main);
        split->addWidget(review);
        split->addWidget(centre);
        split->setStretchFactor(1, 1);
        split->setSizes({200, 600});
        bw.main->setCentralWidget(split);
    } else {
        bw.main->setCentralWidget(centre);
    }
    bw.delegate->buildMenus(bw.main->menuBar());
    kit_set_menu_bar(bw.main->menuBar());
    kit_window_register("main", bw.main);
    bw.main->resize(800, 600);
    bw.main->show();
    bw.main->activateWindow();
    QApplication::setActiveWindow(bw.main);
    bw.command->setFocus();
    bw.ov->run();
}

void shell_set_pane_makers(const shell_pane_makers& m) { pane_makers = m; }

QWidget* shell_main_window() { return bw.main; }
QWidget* shell_command_view() { return bw.command; }

void shell_set_command_text(const char* text)
{
    if (bw.command) bw.command->setText(stringWithOrvelString(text));
}

void shell_submit_command()
{
    if (bw.command) bw.command->submit();
}

void submitCStringCommand(const char* text)
{
    shell_set_command_text(text);
    shell_submit_command();
}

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
        results_line("", true);
        return key;
    }
    default: return 0;
    }
}
