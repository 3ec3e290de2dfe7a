// The application's single main window: fixed title, sizes and icon, and an empty content area
// that the main layout fills.
#pragma once

#include <QMainWindow>

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr QSize restoredSize{1400, 900};
    static constexpr QSize minimumInnerSize{1200, 700};

    explicit MainWindow(QWidget *parent = nullptr);

    QWidget *contentArea() const { return m_contentArea; }

protected:
    // Files dragged onto any widget of the window are refused: nothing in the program handles them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_contentArea;
};
