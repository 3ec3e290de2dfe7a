// The base of every screen that shows stored data: it reads its data afresh each time it is shown
// and whenever a committed write changes a kind of data it shows while it is on screen, so a view
// kept alive by the main layout never shows yesterday's figures.
#pragma once

#include "app/ChangeHub.h"

#include <QWidget>

class DataView : public QWidget
{
    Q_OBJECT

public:
    explicit DataView(DataKinds shows, QWidget *parent = nullptr);

    DataKinds shows() const { return m_shows; }

protected:
    // Reads what the view shows. Called once per showing and once per event-loop turn in which
    // data it shows changed while on screen, however many writes that turn announced.
    virtual void refresh() = 0;

    void showEvent(QShowEvent *event) override;

private:
    void dataChanged(DataKinds kinds);
    void refreshNow();

    DataKinds m_shows;
    bool m_refreshPending = false;
};
