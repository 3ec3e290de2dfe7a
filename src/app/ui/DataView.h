// The base of every screen that shows stored data: it reads its data afresh each time it is shown
// and whenever a committed write changes a kind of data it shows while it is on screen, so a view
// kept alive by the main layout never shows yesterday's figures.
#pragma once

#include "app/ChangeHub.h"

#include <QPointer>
#include <QWidget>

class Card;
class QVBoxLayout;
struct Theme;

class DataView : public QWidget
{
    Q_OBJECT

public:
    explicit DataView(DataKinds shows, QWidget *parent = nullptr);

    DataKinds shows() const { return m_shows; }

protected:
    // The screen's column: margins and spacing follow the base font size of the theme.
    QVBoxLayout *pageLayout();
    // The page of a screen that is one form: the header, then the form's card at a readable width
    // on a wide window (narrowing with a narrow one), padded around the layout of its body.
    void placeFormCard(QWidget *header, Card *card);
    // Sets every text the screen shows from the translation lookup; called by the view once it has
    // built its widgets, and again whenever the language changes.
    virtual void retranslate() {}
    // Lengths that follow the base font size, set again whenever the theme changes.
    virtual void applyTheme(const Theme &) {}
    // Starts listening for language and theme changes and applies both once: the view calls it at
    // the end of its constructor.
    void finishSetup();
    // The field that takes the focus each time the screen is shown.
    void setInitialFocus(QWidget *widget) { m_initialFocus = widget; }

    // Reads what the view shows. Called once per showing and once per event-loop turn in which
    // data it shows changed while on screen, however many writes that turn announced.
    virtual void refresh() = 0;

    void showEvent(QShowEvent *event) override;

private:
    void dataChanged(DataKinds kinds);
    void refreshNow();

    DataKinds m_shows;
    bool m_refreshPending = false;
    QVBoxLayout *m_page = nullptr;
    QPointer<QWidget> m_initialFocus;
};
