// The Data Editor's two cell text editors: the entry field above the grid
// and the in-cell editor the grid places over the current cell. Both are
// one-line plain-text fields that always hold the same text: each copies
// every change into the grid record's edit text and into its twin, and
// hands Escape, Tab, Shift+Tab and Return to the grid's key handler, which
// commits or cancels the edit. They never build commands themselves.
#pragma once
#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <functional>

struct deGrid;

class OVDataEditorTextView : public QLineEdit {
    Q_OBJECT
public:
    // Composed characters (grapheme clusters) a cell text may hold.
    static constexpr int kMaxCharacters = 2500;
    // Modifier flags the key handler receives.
    static constexpr uint32_t kShiftFlag = 0x20000;
    static constexpr uint32_t kControlFlag = 0x40000;
    // Key codes handed on: Tab, Return (and Enter), Escape.
    static constexpr int32_t kKeyTab = 9;
    static constexpr int32_t kKeyReturn = 10;
    static constexpr int32_t kKeyEscape = 27;

    // The grid's key handler: (key code, modifier flags) -> handled.
    using KeyHandler = std::function<bool(int32_t key, uint32_t flags)>;

    explicit OVDataEditorTextView(QWidget* parent = nullptr);
    ~OVDataEditorTextView() override;

    // The record it edits for (not owned; null detaches).
    void setDeGrid(deGrid* g);
    deGrid* deGridRecord() const { return g_; }
    // The twin that mirrors every change (null for none). Setting the same
    // twin again changes nothing.
    void setRepresentedObject(OVDataEditorTextView* twin);
    OVDataEditorTextView* representedObject() const { return twin_; }
    // Marks this editor as the entry field: typing into it scrolls the
    // current cell into view and opens the in-cell editor over it.
    void setEntryField(bool on) { entry_ = on; }
    bool isEntryField() const { return entry_; }

    void setKeyHandler(KeyHandler h) { key_handler_ = std::move(h); }
    // Called after the entry field's typing set the grid's editing flag,
    // so that the grid view shows its in-cell editor over the current cell.
    void setReshowCellEditor(std::function<void()> fn) { reshow_ = std::move(fn); }

    QString stringValue() const { return text(); }
    // Replaces the text without counting it as typing (the edit text and
    // the twin are left alone).
    void setStringValue(const QString& s);
    // Read-only when not editable, its text in the disabled colour.
    void setEditable(bool editable);

    // The number of composed characters of a text.
    static int characterCount(const QString& s);
    // Whether replacing `removed` characters of `present` by `inserted`
    // stays within kMaxCharacters.
    static bool changeAllowed(const QString& present, const QString& inserted, int removed);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Tab and Shift+Tab reach keyPressEvent instead of moving the focus.
    bool event(QEvent* e) override;

private:
    void textWasEdited(const QString& text);

    deGrid* g_ = nullptr;
    QPointer<OVDataEditorTextView> twin_;
    bool entry_ = false;
    bool mirroring_ = false;
    KeyHandler key_handler_;
    std::function<void()> reshow_;
};

// The in-cell editor: a wheel turn over it scrolls the grid underneath.
class OVDataEditorTextViewInline : public OVDataEditorTextView {
    Q_OBJECT
public:
    using OVDataEditorTextView::OVDataEditorTextView;
    // The grid view's wheel (steps, negative dy scrolls down).
    void setWheelTarget(std::function<void(double dx, double dy)> fn) { wheel_ = std::move(fn); }

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    std::function<void(double, double)> wheel_;
};
