// The Results pane: the session's output above (or below) the Command pane.
#pragma once
#include <QWidget>

class QPlainTextEdit;

class OVResultsPane : public QWidget {
public:
    explicit OVResultsPane(QWidget* parent);
    // The text view the output goes to (object name "winInfoView").
    QPlainTextEdit* textView() const { return view_; }

private:
    QPlainTextEdit* view_;
};

void mw_set_linegap(int gap);
int mw_get_linegap();
