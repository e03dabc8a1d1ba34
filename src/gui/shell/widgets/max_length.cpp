#include "gui/shell/widgets/max_length.h"

#include "gui/kit/kit_beep.h"

OVMaxLengthFormatter::OVMaxLengthFormatter(QObject* parent) : QValidator(parent) {}

QValidator::State OVMaxLengthFormatter::validate(QString& input, int&) const
{
    // Characters, not UTF-16 units: a letter outside the basic plane
    // counts once.
    qsizetype chars = 0;
    for (auto it = input.cbegin(); it != input.cend(); ++it, ++chars)
        if (it->isHighSurrogate() && it + 1 != input.cend() && (it + 1)->isLowSurrogate()) ++it;
    if (chars > maxLength_) {
        gui_kit_beep();
        return Invalid;
    }
    return Acceptable;
}
