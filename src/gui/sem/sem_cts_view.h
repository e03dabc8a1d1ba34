// The SEM window's contextual strip as widgets: the plan of the selected
// diagram's strip (src/gui/cmd/sem's sem_strip) laid out left to right, a
// field as a line edit, a combo as a combo box (editable where the plan
// says), a button as a tool button with its image where there is one,
// captions and images as labels, the plan's gaps as spacing. An edited
// control hands its text to the strip's logic, which decides what the
// model is sent.
#pragma once
#include <QList>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
struct ginfodf;

class OVSEMCtsView : public QWidget {
    Q_OBJECT
public:
    explicit OVSEMCtsView(QWidget* parent);

    // Lays the diagram's strip out again (null: empty). The controls laid
    // out before go without a word: what they still held is not sent.
    void rebuild(ginfodf* c);
    ginfodf* ginfo() const { return c_; }
    // The control of a tag, or none.
    QWidget* control(int tag) const;
    // A line per tagged control: "TAG KIND TEXT", KIND field, combo or button.
    Q_INVOKABLE QStringList scriptLines() const;

private:
    void edited(int tag, const QString& text);

    ginfodf* c_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QList<QWidget*> controls_;
};

// Fills the graph engine's slots behind "toolbar" and "group" for the
// desktop: the selected diagram's strip and group pop-up follow the model;
// a session picks a strip's or the group pop-up's item with `pick`.
void sem_cts_install();
