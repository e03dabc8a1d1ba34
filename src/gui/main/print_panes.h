// The option tabs a text print adds to the print panel: "Font and colors"
// (size, print scheme, the custom scheme's pens) and "Headers and footers"
// (texts and switches). They edit the printer record at once; what they
// commit is stored as the print preferences.
#pragma once
#include <QList>

#include "help/win_scheme.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;
class OVColorWell;

class OVPrintTextOptionTabs {
public:
    explicit OVPrintTextOptionTabs(wiprinterdf* p);
    ~OVPrintTextOptionTabs();
    // The two tabs (owned by the panel they are given to).
    QList<QWidget*> tabs() const { return {fonts_, headers_}; }
    QWidget* fontsTab() const { return fonts_; }
    QWidget* headersTab() const { return headers_; }

    void setFontsize(int size);
    void setSchemetype(int type);
    // Shows the selected scheme's pens; the colour box only for a custom one.
    void setSchemeSettings();
    // Stores what the tabs hold in the record and the preferences.
    void commitEditing();

private:
    wiprinterdf* p_;
    QWidget* fonts_;
    QWidget* headers_;
    QComboBox* fontsize_;
    QComboBox* schemetype_;
    QGroupBox* colorBox_;
    OVColorWell* wells_[WIN_PENS] = {};
    QCheckBox* bold_[WIN_PENS] = {};
    QCheckBox* underline_[WIN_PENS] = {};
    QLineEdit *header_, *user_, *project_;
    QCheckBox *doheader_, *dolines_, *dologo_;
};
