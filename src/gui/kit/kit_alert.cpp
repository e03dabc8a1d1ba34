#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>

#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_pump.h"
#include "gui/kit/kit_question_keys.h"
#include "gui/kit/kit_script.h"

namespace {

struct queued_answer {
    std::string token;
    bool tick;
    int item = -1;
    bool by_user = false;  // shown for the user's own keys and clicks to answer
    std::function<void(QWidget*)> act;  // the user's input, given once it is shown
};
struct alert_state {
    bool scripted = false;
    void (*fail)(const std::string& why) = nullptr;
    std::deque<queued_answer> answers;
    std::deque<kit_panel_reply> panels;
    std::vector<std::string> log;
    QPointer<QMessageBox> last;  // gone with a parent window it was a sheet on
    std::function<void(QWidget*)> fallback;  // the user's answer where none is queued
} alerts;

// What the alerts showed is kept for a script or a test to ask, the latest
// ones only: a session that never asks, however long, keeps no more.
constexpr size_t ALERTS_KEPT = 4096;

void alert_log(std::string line)
{
    if (alerts.log.size() >= ALERTS_KEPT) alerts.log.erase(alerts.log.begin(), alerts.log.begin() + ALERTS_KEPT / 2);
    alerts.log.push_back(std::move(line));
}

const char* alert_style_word(int style)
{
    switch (style) {
    case KIT_ALERT_INFORMATIONAL: return "informational";
    case KIT_ALERT_CRITICAL: return "critical";
    default: return "warning";
    }
}

// What the box shows of a text: a word wider than the box can hold on a
// line (a name of 3,000 letters) is cut in its middle, so that the text
// wraps inside the box instead of running off its edge. The box grows to
// half the screen's width (at most 500 pixels) before it wraps.
QString alert_shown_text(const QString& text, const QFontMetrics& fm, int room)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isSpace()) {
            out += text[i++];
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && !text[j].isSpace()) ++j;
        const QString word = text.mid(i, j - i);
        out += fm.horizontalAdvance(word) > room ? fm.elidedText(word, Qt::ElideMiddle, room) : word;
        i = j;
    }
    return out;
}

void script_fail(const std::string& why);

// The answer Escape gives: the button keyed Escape, else the escape
// answer, else the only button's; none for a question whose buttons all
// change something and that names nothing for Escape.
std::optional<int> escape_of(const kit_alert& a)
{
    for (const kit_alert_button& b : a.buttons)
        if (b.key == "Escape") return b.answer;
    if (a.escape_answer) return a.escape_answer;
    if (a.buttons.size() == 1) return a.buttons.front().answer;
    return std::nullopt;
}

// The box of the alert, with one push button per alert button in order
// (and, after them, the unseen one that gives an escape answer no button
// shows).
QMessageBox* alert_box(const kit_alert& a, QWidget* parent, std::vector<QAbstractButton*>* made)
{
    const std::optional<int> escape = escape_of(a);
    if (!escape && alerts.scripted) script_fail("the alert \"" + a.message.toStdString() + "\" has no answer for Escape");
    auto* box = new QMessageBox(parent);
    box->setObjectName("alert");
    // The title bar names the program (a window manager shows "Untitled"
    // over a window with no title).
    box->setWindowTitle(QStringLiteral("Orvel"));
    // The styles as the alerts' platform draws them: a critical alert asks
    // for care (the caution sign: closing windows, losing changes, a stop
    // box's question), never the error sign; the warning and informational
    // styles show the same plain sign.
    box->setIcon(a.style == KIT_ALERT_CRITICAL ? QMessageBox::Warning : QMessageBox::Information);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = std::min(screen ? screen->availableGeometry().width() / 2 : 500, 500);
    const QFontMetrics fm(box->font());
    if (!a.message.isEmpty()) box->setText(alert_shown_text(a.message, fm, room));
    if (!a.informative.isEmpty()) box->setInformativeText(alert_shown_text(a.informative, fm, room));
    QAbstractButton* escape_button = nullptr;
    for (const kit_alert_button& b : a.buttons) {
        QPushButton* pb = box->addButton(b.title, QMessageBox::ActionRole);
        if (b.key == "Return") box->setDefaultButton(pb);
        else if (!b.key.isEmpty() && b.key != "Escape") pb->setShortcut(QKeySequence(b.key));
        if (escape && b.answer == *escape && !escape_button) escape_button = pb;
        made->push_back(pb);
    }
    // Escape and the window manager's close both press the escape button:
    // one that no button shows is a button kept out of sight.
    if (escape && !escape_button) {
        escape_button = box->addButton(QString(), QMessageBox::RejectRole);
        escape_button->setObjectName("alertEscape");
        escape_button->hide();
        made->push_back(escape_button);
    }
    if (escape_button) box->setEscapeButton(escape_button);
    if (a.suppression) box->setCheckBox(new QCheckBox(QStringLiteral("Do not show this message again")));
    if (a.accessory) kit_alert_place_accessory(box, a.accessory);
    if (alerts.last) alerts.last->deleteLater();
    alerts.last = box;
    return box;
}

int answer_of(const kit_alert& a, const std::vector<QAbstractButton*>& made, QAbstractButton* clicked)
{
    for (size_t i = 0; i < made.size(); ++i)
        if (made[i] == clicked) return i < a.buttons.size() ? a.buttons[i].answer : escape_of(a).value_or(0);
    // Closed without a button: the Escape answer, else the last button's.
    if (const std::optional<int> e = escape_of(a)) return *e;
    return a.buttons.empty() ? 0 : a.buttons.back().answer;
}

void script_fail(const std::string& why)
{
    if (alerts.fail) alerts.fail(why);
    std::_Exit(3);
}

// The queued answer for the alert, logged; fails the script without one.
// *button (when given) is the index of the button that gives it, or -1 for
// the escape answer of a question whose buttons do not give it.
int scripted_answer(const kit_alert& a, bool* ticked, int* button = nullptr)
{
    std::string shown = a.message.toStdString();
    if (alerts.answers.empty()) script_fail("alert \"" + shown + "\" has no queued answer");
    const queued_answer q = alerts.answers.front();
    alerts.answers.pop_front();
    const kit_alert_button* chosen = nullptr;
    char* end = nullptr;
    const long n = strtol(q.token.c_str(), &end, 10);
    const bool numeric = !q.token.empty() && end && *end == 0;
    for (const kit_alert_button& b : a.buttons) {
        if (numeric ? b.answer == n : (b.key.toStdString() == q.token || b.title.toStdString() == q.token)) {
            chosen = &b;
            break;
        }
    }
    // Escape answers every question, with a button or without one.
    const std::optional<int> escape = escape_of(a);
    const bool escaped = !chosen && escape && (numeric ? *escape == n : q.token == "Escape");
    if (!chosen && !escaped) script_fail("answer " + q.token + " matches no button of the alert \"" + shown + "\"");
    const int answer = chosen ? chosen->answer : *escape;
    if (button) *button = chosen ? static_cast<int>(chosen - a.buttons.data()) : -1;
    if (q.item >= 0) {
        // The item of the accessory's pop-up, or of its row of radio buttons.
        QComboBox* popup = a.accessory ? a.accessory->findChild<QComboBox*>() : nullptr;
        const QList<QRadioButton*> rows = a.accessory ? a.accessory->findChildren<QRadioButton*>() : QList<QRadioButton*>();
        if (popup ? q.item >= popup->count() : q.item >= rows.size())
            script_fail("answer " + q.token + " item " + std::to_string(q.item) + ": the alert \"" + shown + "\" has no such item");
        if (popup) popup->setCurrentIndex(q.item);
        else rows[static_cast<int>(q.item)]->setChecked(true);
    }
    if (q.tick && !a.suppression && a.accessory)
        if (QCheckBox* box = a.accessory->findChild<QCheckBox*>()) box->setChecked(true);
    std::string titles;
    for (const kit_alert_button& b : a.buttons) titles += (titles.empty() ? "" : " ") + b.title.toStdString();
    alert_log(std::string(alert_style_word(a.style)) + "|" + shown + "|" + a.informative.toStdString() + "|" + titles +
              " -> " + std::to_string(answer));
    if (ticked) *ticked = a.suppression && q.tick;
    return answer;
}

// Whether the next scripted answer is the user's own (answer user): the
// alert is then shown as it is to a user, and its answer logged; *act
// (when given) receives the input that answers it, if the script gave one.
bool user_answers(std::function<void(QWidget*)>* act = nullptr)
{
    if (alerts.scripted && alerts.answers.empty() && alerts.fallback) {
        if (act) *act = alerts.fallback;
        return true;
    }
    if (!alerts.scripted || alerts.answers.empty() || !alerts.answers.front().by_user) return false;
    if (act) *act = alerts.answers.front().act;
    alerts.answers.pop_front();
    return true;
}

std::string shown_line(const kit_alert& a)
{
    std::string titles;
    for (const kit_alert_button& b : a.buttons) titles += (titles.empty() ? "" : " ") + b.title.toStdString();
    return std::string(alert_style_word(a.style)) + "|" + a.message.toStdString() + "|" + a.informative.toStdString() +
           "|" + titles;
}

}  // namespace

void kit_alert_place_accessory(QMessageBox* box, QWidget* accessory)
{
    // The accessory (a pop-up, a check box) stands above the buttons, which
    // stay the alert's last row.
    auto* grid = box && accessory ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
    if (!grid) return;
    auto* buttons = box->findChild<QDialogButtonBox*>();
    const int at = buttons ? grid->indexOf(buttons) : -1;
    if (at < 0) {
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    int row = 0, col = 0, rows = 1, cols = 1;
    grid->getItemPosition(at, &row, &col, &rows, &cols);
    grid->removeWidget(buttons);
    grid->addWidget(accessory, row, 0, 1, grid->columnCount());
    grid->addWidget(buttons, row + 1, col, rows, cols);
}

namespace {

bool beside_waiting = false;

// Runs a question that leaves the keys where they are typed: the engine's
// queue and the other windows go on while it waits for its answer.
int run_beside(const kit_alert& a, QMessageBox* box, const std::vector<QAbstractButton*>& made, bool* ticked)
{
    kit_set_modality(box, Qt::NonModal);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    for (QWidget* w : box->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
    bool done = false;
    bool answered = false;
    beside_waiting = true;
    QObject::connect(box, &QMessageBox::finished, box, [&done](int) { done = true; });
    // A platform that activates every window it shows does not take the
    // keys from where they are typed: that window gets them back.
    const QPointer<QWidget> typing(QApplication::activeWindow());
    bool given_back = false;
    box->show();
    // The window system's answer to the show comes first.
    kit_pass(false, false);
    while (!done && box->isVisible()) {
        if (!given_back && typing && typing->isVisible() && QApplication::activeWindow() == box) {
            given_back = true;
            kit_give_keys(typing);
        }
        // The script answers while the question waits, as a user would: its
        // answer, once queued, is the click on the button it names.
        if (alerts.scripted && !answered && !alerts.answers.empty()) {
            answered = true;
            std::function<void(QWidget*)> act;
            if (user_answers(&act)) {
                if (act) act(box);
            } else {
                int button = -1;
                bool tick = false;
                scripted_answer(a, &tick, &button);
                if (tick && box->checkBox()) box->checkBox()->setChecked(true);
                QAbstractButton* press = button >= 0 ? made[static_cast<size_t>(button)] : box->escapeButton();
                if (press) press->click();
            }
            continue;
        }
        // The loop stands in for the program's own while start-up waits.
        kit_run_pump_hook();
        kit_pass(true, false);
    }
    beside_waiting = false;
    box->hide();
    if (a.accessory) a.accessory->setParent(nullptr);
    if (ticked) *ticked = box->checkBox() && box->checkBox()->isChecked();
    return answer_of(a, made, box->clickedButton());
}

}  // namespace

bool kit_alert_beside_waiting() { return beside_waiting; }

int kit_alert_run(const kit_alert& a, bool* ticked)
{
    // A modal run holds the script's verbs until it ends: the user's own
    // answer to it is the input the script gave with it.
    std::function<void(QWidget*)> act;
    const bool by_user = user_answers(&act);
    if (by_user && !act)
        script_fail("alert \"" + a.message.toStdString() + "\" runs modally: answer user needs a key or a button");
    std::vector<QAbstractButton*> made;
    QMessageBox* box = alert_box(a, nullptr, &made);
    // The window the question serves: the one that was active when it was asked.
    QWidget* served = QApplication::activeWindow();
    if (by_user) {
        kit_script_answer_in_run(box, [box, act] { act(box); });
        kit_question_keys_hold(box, served);
        box->exec();
        kit_question_keys_release(box);
        if (a.accessory) a.accessory->setParent(nullptr);
        if (ticked) *ticked = box->checkBox() && box->checkBox()->isChecked();
        const int answer = answer_of(a, made, box->clickedButton());
        alert_log(shown_line(a) + " -> " + std::to_string(answer) + " (by the user)");
        return answer;
    }
    if (a.keys_elsewhere) return run_beside(a, box, made, ticked);
    if (alerts.scripted) {
        // The script's queued answer is the click on its button, given
        // inside the alert's own run once it shows.
        int button = -1;
        bool tick = false;
        scripted_answer(a, &tick, &button);
        if (tick && box->checkBox()) box->checkBox()->setChecked(true);
        const QPointer<QAbstractButton> press(button >= 0 ? made[static_cast<size_t>(button)] : box->escapeButton());
        kit_script_answer_in_run(box, [press] {
            if (press) press->click();
        });
    }
    kit_question_keys_hold(box, served);
    box->exec();
    kit_question_keys_release(box);
    // The caller reads its accessory after the run: it stays the caller's.
    if (a.accessory) a.accessory->setParent(nullptr);
    if (ticked) *ticked = box->checkBox() && box->checkBox()->isChecked();
    return answer_of(a, made, box->clickedButton());
}

namespace {
// The window served by the sheet whose answer runs.
QPointer<QWidget> sheet_answer_served;
}  // namespace

void kit_alert_sheet(const kit_alert& a, QWidget* window, std::function<void(int)> done)
{
    // The keys go back to the window they were in when the sheet came, which
    // is not the one it covers when a timer or another window asked it.
    // A sheet its answer asks serves the window the answered one served.
    QWidget* served = sheet_answer_served ? sheet_answer_served.data() : QApplication::activeWindow();
    if (!served) served = window;
    std::vector<QAbstractButton*> made;
    QMessageBox* box = alert_box(a, window, &made);
    std::function<void(QWidget*)> act;
    const bool by_user = user_answers(&act);
    if (by_user) {
        const std::string shown = shown_line(a);
        done = [done, shown](int answer) {
            alert_log(shown + " -> " + std::to_string(answer) + " (by the user)");
            if (done) done(answer);
        };
    }
    QPointer<QAbstractButton> press;
    if (alerts.scripted && !by_user) {
        // The script's queued answer is the click on its button once the
        // sheet shows, as for an alert that runs its own loop.
        int button = -1;
        scripted_answer(a, nullptr, &button);
        press = button >= 0 ? made[static_cast<size_t>(button)] : box->escapeButton();
    }
    kit_set_modality(box, Qt::WindowModal);
    QObject::connect(box, &QMessageBox::finished, box, [a, made, box, done, served = QPointer<QWidget>(served), window](int) {
        const int answer = answer_of(a, made, box->clickedButton());
        box->hide();
        // A sheet going hands the keys to the window it covers: another
        // window they were in takes them back after that.
        if (served && (!window || served != window->window())) kit_give_keys(served);
        kit_question_keys_release(box);
        const QPointer<QWidget> outer = sheet_answer_served;
        sheet_answer_served = served;
        if (done) done(answer);
        sheet_answer_served = outer;
    });
    box->open();
    kit_question_keys_hold(box, served);
    if (act) QTimer::singleShot(0, box, [box, act] { act(box); });
    else if (press)
        kit_script_answer_in_run(box, [press] {
            if (press) press->click();
        });
}

bool kit_answer_qt_question(QMessageBox* box)
{
    if (!alerts.scripted || !box || box->objectName() == QLatin1String("alert")) return false;
    std::string titles;
    for (QAbstractButton* b : box->buttons()) titles += (titles.empty() ? "" : " ") + QString(b->text()).remove('&').toStdString();
    // Its lines joined, so that the log keeps a line for it.
    const std::string shown = "qt|" + box->text().replace('\n', ' ').toStdString() + "|" +
                              box->informativeText().replace('\n', ' ').toStdString() + "|" + titles;
    std::function<void(QWidget*)> act;
    if (user_answers(&act)) {
        if (!act) script_fail("Qt's question \"" + box->text().toStdString() + "\" runs modally: answer user needs a key or a button");
        QObject::connect(box, &QMessageBox::buttonClicked, box, [shown](QAbstractButton* b) {
            alert_log(shown + " -> " + QString(b->text()).remove('&').toStdString() + " (by the user)");
        });
        kit_script_answer_in_run(box, [box, act] { act(box); });
        return true;
    }
    if (alerts.answers.empty()) script_fail("Qt's question \"" + box->text().toStdString() + "\" has no queued answer");
    const std::string token = alerts.answers.front().token;
    alerts.answers.pop_front();
    // By its title, or the key that presses it.
    QAbstractButton* chosen = token == "Return" ? box->defaultButton() : token == "Escape" ? box->escapeButton() : nullptr;
    for (QAbstractButton* b : box->buttons())
        if (QString(b->text()).remove('&').toStdString() == token) chosen = b;
    if (!chosen) script_fail("answer " + token + " matches no button of Qt's question \"" + box->text().toStdString() + "\"");
    alert_log(shown + " -> " + token);
    QPointer<QAbstractButton> press(chosen);
    kit_script_answer_in_run(box, [press] {
        if (press) press->click();
    });
    return true;
}

QMessageBox* kit_alert_last() { return alerts.last; }

void kit_script_answers_on(void (*fail)(const std::string& why))
{
    alerts.scripted = true;
    alerts.fail = fail;
}

bool kit_scripted() { return alerts.scripted; }

void kit_answer_queue(const std::string& token, bool tick) { alerts.answers.push_back({token, tick, -1, false, nullptr}); }

void kit_answer_queue_user() { alerts.answers.push_back({"", false, -1, true, nullptr}); }

void kit_answer_queue_user_input(std::function<void(QWidget*)> act)
{
    alerts.answers.push_back({"", false, -1, true, std::move(act)});
}

void kit_answer_fallback_user_input(std::function<void(QWidget*)> act) { alerts.fallback = std::move(act); }

void kit_answer_queue_item(const std::string& token, bool tick, int item)
{
    alerts.answers.push_back({token, tick, item, false, nullptr});
}

namespace {

// Set on a panel once its answer is taken, until it shows again.
constexpr char KIT_PANEL_ANSWERED[] = "kitPanelAnswered";

// The file type pop-up a user picks a type from: the one a window put in
// the panel's place (marked KIT_PANEL_TYPES), else the panel's own.
QComboBox* panel_type_popup(QWidget* panel)
{
    for (QComboBox* c : panel->findChildren<QComboBox*>())
        if (c->property(KIT_PANEL_TYPES).toBool() && c->isVisibleTo(panel)) return c;
    auto* own = panel->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    return own && own->isVisibleTo(panel) ? own : nullptr;
}

// A file panel answered as a user answers it: the type picked (an item past
// the list leaves the type as it was), the file's path typed into its name
// field (several files of the first one's folder: that folder opened and
// their names quoted one by one), and the panel's Open or Save pressed,
// where the panel checks the name as it does a user's.
void answer_file_panel(QWidget* w, const kit_panel_reply& r)
{
    auto* d = static_cast<QFileDialog*>(w);
    if (r.act) return r.act(w);
    if (r.cancel) return d->reject();
    if (QComboBox* types = r.item >= 0 ? panel_type_popup(d) : nullptr; types && r.item < types->count()) {
        types->setCurrentIndex(r.item);
        emit types->activated(r.item);
    }
    const QStringList paths = QString::fromStdString(r.text).split(';', Qt::SkipEmptyParts);
    auto* field = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) script_fail("the file panel has no field for a file's name");
    if (paths.size() == 1) field->setText(QFileInfo(paths[0]).absoluteFilePath());
    if (paths.size() > 1) {
        d->setDirectory(QFileInfo(paths[0]).absolutePath());
        QStringList names;
        for (const QString& p : paths) names << QFileInfo(p).fileName();
        field->setText('"' + names.join(QStringLiteral("\" \"")) + '"');
    }
    static_cast<QDialog*>(d)->accept();
}

void answer_colour_panel(QWidget* w, const kit_panel_reply& r)
{
    auto* d = static_cast<QColorDialog*>(w);
    if (r.act) return r.act(w);
    if (r.cancel) return d->reject();
    const QColor c(QString::fromStdString(r.text));
    if (!c.isValid()) script_fail("panel " + r.text + ": the colour panel takes no such colour");
    d->setCurrentColor(c);
    static_cast<QDialog*>(d)->accept();
}

// Qt's print panel prints to a PDF file as a user asks it: its printer
// pop-up's last item ("Print to File (PDF)"), the file's name typed, Print
// pressed.
void answer_print_panel(QWidget* w, const kit_panel_reply& r)
{
    auto* d = static_cast<QDialog*>(w);
    if (r.act) return r.act(w);
    if (r.cancel) return d->reject();
    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!printers || !name || printers->count() < 1) script_fail("the print panel offers no file to print to");
    printers->setCurrentIndex(printers->count() - 1);
    name->setText(QFileInfo(QString::fromStdString(r.text)).absoluteFilePath());
    d->accept();
}

}  // namespace

void kit_panel_queue(const std::string& path, int filter, bool cancel) { alerts.panels.push_back({path, filter, cancel, nullptr}); }

void kit_panel_queue_user_input(std::function<void(QWidget*)> act) { alerts.panels.push_back({"", -1, false, std::move(act)}); }

namespace {

std::vector<std::pair<std::string, kit_panel_answerer>>& panel_answerers()
{
    static std::vector<std::pair<std::string, kit_panel_answerer>> added;
    return added;
}

}  // namespace

void kit_panel_answerer_add(const char* name, kit_panel_answerer fn) { panel_answerers().emplace_back(name, fn); }

namespace {

// The panel's answerer: a window folder's for its own panels, else the
// kit's for Qt's.
kit_panel_answerer answerer_of(QWidget* w)
{
    for (const auto& [name, fn] : panel_answerers())
        if (w->objectName().toStdString() == name) return fn;
    if (qobject_cast<QFileDialog*>(w)) return answer_file_panel;
    if (qobject_cast<QColorDialog*>(w)) return answer_colour_panel;
    // Qt's print panel is not the kit's to link: known by its class.
    if (w->inherits("QPrintDialog")) return answer_print_panel;
    return nullptr;
}

}  // namespace

bool kit_panel_respond(QWidget* window)
{
    if (!window) return false;
    window->setProperty(KIT_PANEL_ANSWERED, false);
    if (!alerts.scripted || alerts.panels.empty()) return false;
    const kit_panel_answerer fn = answerer_of(window);
    if (!fn) return false;
    kit_panel_reply r = std::move(alerts.panels.front());
    alerts.panels.pop_front();
    window->setProperty(KIT_PANEL_ANSWERED, true);
    kit_script_answer_in_run(window, [window, fn, r] { fn(window, r); });
    return true;
}

QWidget* kit_panel_shown()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w->property(KIT_PANEL_ANSWERED).toBool() || !answerer_of(w)) return nullptr;
    return w;
}

void kit_alerts_note(const std::string& line) { alert_log(line); }

std::vector<std::string> kit_alerts_take()
{
    std::vector<std::string> out;
    out.swap(alerts.log);
    return out;
}
