/*
 * Copies a sender's value into the field as text, passing it through take() so that it counts as
 * an edit. A null sender is ignored.
 */
#include "gui/shell/widgets/stepper_field.h"

#include <QLocale>
#include <QVariant>

OVStepperTextField::OVStepperTextField(QWidget* parent) : QLineEdit(parent) {}

void OVStepperTextField::take(const QString& text)
{
    setText(text);
    // setText alone does not emit textEdited, so listeners waiting for typed changes would miss
    // the new value.
    emit textEdited(text);
}

void OVStepperTextField::takeIntegerValueFrom(QObject* sender)
{
    if (sender) take(QString::number(sender->property("value").toLongLong()));
}

void OVStepperTextField::takeIntValueFrom(QObject* sender)
{
    if (sender) take(QString::number(sender->property("value").toInt()));
}

void OVStepperTextField::takeDoubleValueFrom(QObject* sender)
{
    if (sender) take(QString::number(sender->property("value").toDouble(), 'g', QLocale::FloatingPointShortest));
}

void OVStepperTextField::takeFloatValueFrom(QObject* sender)
{
    // Seven digits suit a float: 0.1f gives 0.1, not its longer double expansion.
    if (sender) take(QString::number(sender->property("value").toFloat(), 'g', 7));
}

void OVStepperTextField::takeStringValueFrom(QObject* sender)
{
    if (!sender) return;
    const QVariant text = sender->property("text");
    take(text.isValid() ? text.toString() : sender->property("value").toString());
}
