// A dialog drawn inside the main window over a dimmed backdrop, with a title, a close button and
// a scrolling body.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;

class ModalDialog : public QWidget
{
    Q_OBJECT

public:
    // The widest the panel may be: sm to 3xl are multiples of the base font size, 4xl a share of the
    // window width, and full takes nearly the whole window in both directions.
    enum class Size { Small, Medium, Large, ExtraLarge, ExtraLarge2, ExtraLarge3, ExtraLarge4, Full };
    Q_ENUM(Size)

    using CloseHandler = std::function<void()>;

    // Covers `parent`, which should be the main window; stays hidden until open().
    explicit ModalDialog(QWidget *parent);
    ModalDialog(const QString &title, QWidget *parent);
    ~ModalDialog() override;

    QString title() const;
    void setTitle(const QString &title);

    Size dialogSize() const { return m_size; }
    void setDialogSize(Size size);
    // "sm", "md", "lg", "xl", "2xl", "3xl", "4xl", "full".
    static QString sizeName(Size size);

    // Where the content goes: give it a layout. It scrolls when taller than the window allows.
    QWidget *body() const { return m_body; }
    // A row under the scrolling body that always stays in view (a form's buttons); shown once it is
    // asked for. Give it a layout.
    QWidget *footer();
    QFrame *panel() const { return m_panel; }
    QToolButton *closeButton() const { return m_closeButton; }

    // Runs after closeRequested() on the close button, Escape and a click on the backdrop. By default
    // it hides the dialog; a dialog that must confirm first sets its own, or an empty one to leave
    // the decision to whoever listens to closeRequested().
    void setCloseHandler(CloseHandler handler);
    // A form's main action on Enter: Enter on a button of the dialog presses that button (Cancel
    // must not save); anywhere else it runs the handler. None by default: Enter then does what the
    // focused widget does with it.
    void setEnterHandler(std::function<void()> handler);

    // Shows the dialog above everything else in the window and moves the focus into it.
    void open();
    void requestClose();

Q_SIGNALS:
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void layoutPanel();
    void scheduleLayout();
    int baseFontSize() const;
    QList<QWidget *> tabChain() const;
    void focusFirst();
    void keepFocusInside(QWidget *previous, QWidget *now);

    Size m_size = Size::Medium;
    QFrame *m_panel;
    QFrame *m_header;
    QLabel *m_title;
    QToolButton *m_closeButton;
    QScrollArea *m_scrollArea;
    QFrame *m_body;
    QFrame *m_footer;
    CloseHandler m_closeHandler;
    std::function<void()> m_enterHandler;
    QPointer<QWidget> m_focusBeforeOpening;
    bool m_pressedOnBackdrop = false;
    bool m_layoutPending = false;
    QMetaObject::Connection m_focusWatch;
};
