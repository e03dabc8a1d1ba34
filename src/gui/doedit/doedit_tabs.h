// A script's place in an editor window: its tab and the view under it.
//
// OVDoEditTabBar is the editor window's tab strip: movable tabs whose
// identifier is their page, a close button on the tab under the pointer,
// and drags that leave the strip carry the tab to another editor window or,
// dropped outside every window, tear it off into a new one.
//
// OVDoEditPage is what a tab shows of a script document: a split view
// holding one or two text views on one shared text buffer, the primary view
// (the one that last had the keys, textViews()[0]), the split buttons and
// line wrapping.
#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QWidget>
#include <functional>

#include "gui/doedit/doedit_window.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/widgets/tab_strip.h"

class QToolButton;
class OVDoEditDocument;
class OVDoEditSplitView;
class OVDoEditView;

class OVDoEditTabBar : public OVTabStrip {
    Q_OBJECT
public:
    explicit OVDoEditTabBar(OVDoEditWindowController* owner, QWidget* parent);
    OVDoEditWindowController* controller() const { return owner_; }
    // The tab's busy mark while its script runs.
    void setProcessing(int index, bool on);
    bool isProcessing(int index) const;
    // What a scripted session reads: the labels in order, the selected one
    // marked "[x] ", a running one followed by " (processing)".
    Q_INVOKABLE QStringList scriptLines() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    OVDoEditWindowController* owner_;
    int pressed_ = -1;
};

// The tab being dragged out of its strip, for the window it lands on.
struct doedit_tab_drag {
    QPointer<OVDoEditWindowController> from;
    int index = -1;
};
doedit_tab_drag& doedit_dragging();
extern const char* const kDoEditTabMime;

class OVDoEditPage : public QWidget {
public:
    // The page owns the document from now on.
    explicit OVDoEditPage(OVDoEditDocument* d, QWidget* parent = nullptr);
    ~OVDoEditPage() override;

    OVDoEditDocument* document() const { return doc_; }
    OVDoEditSplitView* splitView() const { return split_; }
    // The primary view first.
    const QList<OVDoEditView*>& textViews() const;
    OVDoEditView* textView() const;
    OVDoEditView* addTextView();
    void removeTextView(OVDoEditView* v);
    // A click on a view's split button: one view splits in two; with two,
    // the view whose button was pressed goes.
    void toggleSplitView(QToolButton* sender);
    void setLineWrapped(bool on);
    // The focus moved into one of the views: it becomes the primary one.
    void responderChanged(QWidget* now, QWidget* before);

    QString displayName() const;
    QString filePath() const;
    bool isEdited() const;

    OVDoEditWindowController* windowController() const { return owner_; }
    void setWindowController(OVDoEditWindowController* c) { owner_ = c; }

    // Told after every text change and primary-view change (the window
    // revalidates its toolbar and title).
    std::function<void()> onChange;

private:
    QToolButton* makeSplitButton();
    void showSplitImage(QToolButton* b, bool split);

    OVDoEditDocument* doc_;
    OVDoEditSplitView* split_ = nullptr;
    QPointer<OVDoEditWindowController> owner_;
};
