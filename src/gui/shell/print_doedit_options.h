// The script editor's option tab of the print panel, titled "Orvel": line
// numbers and syntax highlighting (interface preferences, kept as they are
// ticked) and the header-and-footer choice of this print, which starts
// from "dofileEditorPrintHeaderAndFooter".
#pragma once
#include <QWidget>

class QCheckBox;

class OVDoEditPrintAccessoryViewController : public QWidget {
public:
    explicit OVDoEditPrintAccessoryViewController(QWidget* parent = nullptr);
    bool dofileEditorPrintHeaderAndFooter() const;
    void setDofileEditorPrintHeaderAndFooter(bool on);

private:
    QCheckBox* lines_;
    QCheckBox* hilite_;
    QCheckBox* header_;
};
