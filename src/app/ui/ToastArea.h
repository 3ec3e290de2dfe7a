// Short notices at the top right of the window, above everything: success for 2 seconds, errors
// and plain notices for 4, stacked newest at the bottom.
#pragma once

#include "app/Notifier.h"

#include <QWidget>

#include <functional>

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
    // A titled notice: symbol, the title in bold and the detail under it.
    void announce(const QString &symbol, const QString &title, const QString &detail, int milliseconds);
    // Notices start this many pixels from the window's top, below a panel that stands there.
    void setTopInset(int pixels);
    // What the notices must not cover (the screen's header with its buttons), in the window's
    // coordinates, asked each time they are placed; they stand below it.
    void setKeepClear(std::function<QRect()> area);
    // Each notice's text; a titled one as its title and detail on two lines.
    QStringList visibleMessages() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void addToast(const QString &kindName, const QString &symbol, const QString &title, const QString &message,
                  int milliseconds);

    QVBoxLayout *m_layout;
    int m_topInset = 0;
    std::function<QRect()> m_keepClear;
};

// The notifier the stores are given in the running application: every outcome becomes a toast.
class ToastNotifier : public Notifier
{
public:
    explicit ToastNotifier(ToastArea &area) : m_area(area) {}
    void notify(Kind kind, const QString &message) override { m_area.show(kind, message); }
    void announce(const QString &symbol, const QString &title, const QString &detail, int milliseconds) override
    {
        m_area.announce(symbol, title, detail, milliseconds);
    }

private:
    ToastArea &m_area;
};
