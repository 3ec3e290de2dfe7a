// The table every screen lists its records in: whole rows chosen one at a time, nothing edited in
// place, Tab passing on to the next field, rows as tall as the font makes them (none measured on its own, so 20,000 rows cost no more
// than 20), no sideways scrolling, and columns that fit the width as it changes.
#pragma once

#include <QTableView>

#include <functional>

class RecordTable : public QTableView
{
    Q_OBJECT

public:
    struct Width
    {
        int column = 0;
        int pixels = 0;
    };

    explicit RecordTable(QWidget *parent = nullptr);

    // The column that takes whatever width the others leave.
    void setStretchColumn(int column);
    // Rows of this height in pixels.
    void setRowHeight(int pixels);

    // Fixed columns always get the width given (amounts, actions: the room their text needs).
    // Flexible columns want a width each; when the table is narrower than all they and the
    // stretched column want together, each gives up the same share, so no column is squeezed to
    // nothing. `fitter` gives both lists; it runs whenever the width changes and on fitColumns().
    using Fitter = std::function<void(QList<Width> &fixed, QList<Width> &flexible)>;
    void setColumnFitter(Fitter fitter);
    // Down in the field (a list's search box) moves into the table, on its first row when none is
    // current yet.
    void enterWithDownFrom(QWidget *field);
    void fitColumns();

protected:
    // The viewport narrows when a scroll bar appears, not only when the table is resized.
    bool viewportEvent(QEvent *event) override;

private:
    int m_stretchColumn = -1;
    Fitter m_fitter;
};
