// What the dialog widgets' files share: the radio group record, the node
// tag on Qt objects, text conversions and smart insertion.
#pragma once
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

class QButtonGroup;
class QObject;
class QPushButton;
class dw_node;

struct dw_radio_group {
    QPointer<QButtonGroup> qg;
    std::vector<dw_node*> members;
    dw_node* selected = nullptr;
};

namespace dw_parts {
QString qs(const std::string& s);
std::string ss(const QString& s);
// Marks a Qt object as showing the node (dw_node::of finds it).
void tag(QObject* o, dw_node* n);
// Smart insertion: the text goes in place of the selection with the blanks
// that keep it a word of its own; *caret gets the place after it.
QString smart_insert(const QString& cur, int start, int len, const QString& add, int* caret);
// The colour button's look, and the shared colour panel let go by a node
// that goes away (closed when it was that node's).
void color_button_paint(QPushButton* b, int r, int g, int bl);
void color_panel_forget(const dw_node* n);
}  // namespace dw_parts
