// A field's length limit: an edit that would leave more characters than
// the maximum is refused whole, with a beep, and the field keeps its text.
#pragma once

#include <QValidator>

#include <cstdint>
#include <limits>

class OVMaxLengthFormatter : public QValidator {
    Q_OBJECT
public:
    explicit OVMaxLengthFormatter(QObject* parent = nullptr);

    int32_t maximumLength() const { return maxLength_; }
    void setMaximumLength(int32_t n) { maxLength_ = n; }

    State validate(QString& input, int& pos) const override;

private:
    int32_t maxLength_ = std::numeric_limits<int32_t>::max();
};
