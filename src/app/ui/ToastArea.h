// Short notices at the top right of the window, above everything: success for 2 seconds, errors
// and plain notices for 4, stacked newest at the bottom.
#pragma once

#include "app/Notifier.h"

#include <QWidget>

class QVBoxLayout;

class ToastArea : public QWidget
{
    Q_OBJECT

public:
    static constexpr int successMilliseconds = 2000;
    static constexpr int otherMilliseconds = 4000;

    explicit ToastArea(QWidget *window);

    // Shows a notice; a duration of 0 takes the one for its kind.
    void show(Notifier::Kind kind, const QString &message, int milliseconds = 0);
    QStringList visibleMessages() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QVBoxLayout *m_layout;
};

// The notifier the stores are given in the running application: every outcome becomes a toast.
class ToastNotifier : public Notifier
{
public:
    explicit ToastNotifier(ToastArea &area) : m_area(area) {}
    void notify(Kind kind, const QString &message) override { m_area.show(kind, message); }

private:
    ToastArea &m_area;
};
