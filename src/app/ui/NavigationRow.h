// One row of the sidebar: a drag grip (shown while the pointer is over the row), icon and label.
#pragma once

#include "app/NavigationItems.h"

#include <QLabel>
#include <QWidget>

class NavigationRow : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationRow(const NavigationItem &item, QWidget *parent = nullptr);

    const NavigationItem &item() const { return m_item; }
    QWidget *grip() const { return m_grip; }
    void setCurrent(bool current);
    void refreshIcon();
    // Margins, spacing and icon follow the base font size and the theme's colours.
    void applyTheme();

Q_SIGNALS:
    void clicked(const QString &path);
    // A press on the grip and the pointer's travel while it is held, in global coordinates.
    void gripPressed(NavigationRow *row, const QPoint &globalPosition);
    void gripMoved(const QPoint &globalPosition);
    void gripReleased(const QPoint &globalPosition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    NavigationItem m_item;
    QLabel *m_grip;
    QLabel *m_icon;
    QLabel *m_label;
    bool m_current = false;
    bool m_pressed = false;
};
