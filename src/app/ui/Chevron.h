// A downward chevron in the widget's text colour, drawn rather than taken from a font so that it
// looks the same whatever fonts are installed: the mark of every field that opens a list.
#pragma once

#include <QWidget>

class Chevron : public QWidget
{
    Q_OBJECT

public:
    explicit Chevron(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
