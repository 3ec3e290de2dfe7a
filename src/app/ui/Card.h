// A framed panel with an optional header (title and action) that may be clicked as a whole.
#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;

class Card : public QFrame
{
    Q_OBJECT

public:
    explicit Card(QWidget *parent = nullptr);
    explicit Card(const QString &title, QWidget *parent = nullptr);
    // A card showing one figure: its caption over its value.
    static Card *figure(QLabel *caption, QLabel *value);

    QString title() const;
    void setTitle(const QString &title);

    // Shown at the right of the header; the card takes ownership and deletes any earlier action.
    QWidget *action() const { return m_action; }
    void setAction(QWidget *action);

    // Where the content goes: give it a layout. It is padded only while the header is shown, so a
    // header-less card can hold a table or list edge to edge.
    QWidget *body() const { return m_body; }
    bool hasHeader() const;

    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateHeader();

    QFrame *m_header;
    QHBoxLayout *m_headerLayout;
    QLabel *m_title;
    QWidget *m_action = nullptr;
    QFrame *m_body;
    bool m_clickable = false;
    bool m_pressed = false;
};
