/*
 * An event filter on the whole application gives untitled framed windows a title as they are shown
 * and records what was shown in a shared list. The verb `titles` prints that list and empties it,
 * so a later show of the same window is listed afresh.
 */
#include "gui/kit/kit_titles.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "gui/kit/kit_objects.h"

namespace {

struct titles_state {
    bool watching = false;
    std::vector<std::pair<std::string, std::string>> shown;  // object name, title, since the last `titles`
} ts;

// A window with a frame of its own: not a pop-up, a tool tip or a splash.
bool framed(const QWidget* w)
{
    const Qt::WindowType t = w->windowType();
    return w->isWindow() && t != Qt::Popup && t != Qt::ToolTip && t != Qt::SplashScreen && t != Qt::Desktop &&
           !w->testAttribute(Qt::WA_DontShowOnScreen);
}

QString shown_title(const QWidget* w)
{
    QString t = w->windowTitle();
    // Qt shows the [*] placeholder as a star only while the window is modified: "notes[*]" reads
    // "notes*" or "notes".
    return t.replace(QStringLiteral("[*]"), w->isWindowModified() ? QStringLiteral("*") : QString());
}

class titles_filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!framed(w)) return false;
        // Must come before the row is built, so that the list holds the title given here and not
        // an empty one.
        if (shown_title(w).isEmpty()) w->setWindowTitle(QStringLiteral("Orvel"));
        std::pair<std::string, std::string> row{w->objectName().toStdString(), shown_title(w).toStdString()};
        bool known = false;
        for (const auto& r : ts.shown) known = known || r == row;
        if (!known) ts.shown.push_back(std::move(row));
        // False lets the show event go on to the window.
        return false;
    }
};

}  // namespace

void kit_titles_watch()
{
    // A second call would install another filter and register the verb again.
    if (ts.watching) return;
    ts.watching = true;
    qApp->installEventFilter(new titles_filter(qApp));
    kit_script_verb_add("titles", [](const std::vector<std::string>&) {
        std::string out;
        for (const auto& [name, title] : ts.shown) out += (name.empty() ? std::string("(unnamed)") : name) + ": " + title + "\n";
        ts.shown.clear();
        return out;
    });
}
