// The top of every screen: its title, the line under it and the screen's main actions at the right.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

class ViewHeader : public QWidget
{
    Q_OBJECT

public:
    explicit ViewHeader(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    QString title() const;
    QString subtitle() const;
    // Placed at the right, in the order added.
    void addAction(QWidget *action);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    QHBoxLayout *m_actions;
};
