// The Review pane: the commands of the session, newest last, with the
// return codes of those that failed; the Command pane recalls from it.
#pragma once
#include <QString>
#include <QWidget>

class QTableWidget;

class OVReviewPane : public QWidget {
public:
    explicit OVReviewPane(QWidget* parent);
    void append(const QString& command);
    // The n-th most recent command (1 = newest), a null string past either end.
    QString rollout(long n) const;

private:
    QTableWidget* table_;
};
