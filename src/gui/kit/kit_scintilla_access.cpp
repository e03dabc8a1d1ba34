#include "gui/kit/kit_scintilla_access.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "gui/kit/kit_scintilla.h"

namespace {

QAccessibleInterface* plain_view_access(const QString&, QObject* object)
{
    if (QAccessible::isActive()) return nullptr;
    auto* view = dynamic_cast<OVScintillaView*>(object);
    return view ? new QAccessibleWidget(view, QAccessible::EditableText) : nullptr;
}

}  // namespace

void kit_scintilla_access_install()
{
    // Factories installed last are asked first: this one goes in after the
    // component's, which its base class installs.
    static const bool installed = (QAccessible::installFactory(plain_view_access), true);
    (void)installed;
}
