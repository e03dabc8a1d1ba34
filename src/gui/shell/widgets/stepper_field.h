// A text field driven by a stepper: each value it takes from the stepper
// is reported as typing (textEdited), so that whoever handles the field's
// edits handles stepper clicks too.
#pragma once

#include <QLineEdit>

class OVStepperTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit OVStepperTextField(QWidget* parent = nullptr);

public slots:
    // Each reads the sender's value property (its text for a string).
    void takeIntegerValueFrom(QObject* sender);
    void takeIntValueFrom(QObject* sender);
    void takeDoubleValueFrom(QObject* sender);
    void takeFloatValueFrom(QObject* sender);
    void takeStringValueFrom(QObject* sender);

private:
    void take(const QString& text);
};
