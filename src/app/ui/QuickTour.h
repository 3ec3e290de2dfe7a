// The quick tour: a card at the bottom of the window, over a dimmed interface, that walks through
// the main screens one step at a time and shows each step's screen behind it.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class Button;
class KeyValueStore;
class MainLayout;
class QGraphicsOpacityEffect;
class QLabel;
class QToolButton;
class TourDots;
class TourProgress;

struct TourStep
{
    QString symbol;
    QString titleKey;
    QString title; // English
    QString textKey;
    QString text; // English
    QString route;
};

class QuickTour : public QWidget
{
    Q_OBJECT

public:
    // "true" once the tour was finished or skipped; any other value or none means it was not.
    static inline const QString doneKey = QStringLiteral("stonewick_tour_done");
    static constexpr int fadeMilliseconds = 200;
    static bool isDone(const KeyValueStore &store);
    static const QList<TourStep> &steps();

    // Covers `window` (the main window); stays hidden until start().
    QuickTour(MainLayout &layout, KeyValueStore &persistentStore, QWidget *window);
    ~QuickTour() override;

    // Shows the tour at the first step.
    void start();
    // Steps are counted from 0.
    int currentStep() const { return m_step; }
    void goToStep(int step);
    void next();
    void back();
    // Marks the tour as taken, fades it out, and after the fade shows the dashboard and deletes the
    // tour.
    void finish();
    bool isFinishing() const { return m_finishing; }

    QToolButton *closeButton() const { return m_close; }
    Button *skipButton() const { return m_skip; }
    Button *backButton() const { return m_back; }
    Button *nextButton() const { return m_next; }
    QWidget *card() const { return m_card; }
    QWidget *dots() const;
    // Where the dot of a step is, in the coordinates of dots().
    QRect dotRect(int step) const;
    QLabel *titleLabel() const { return m_title; }
    QLabel *counterLabel() const { return m_counter; }

    void retranslate();

Q_SIGNALS:
    // When the tour is gone, just before it is deleted.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void applyTheme();
    void placeCard();
    void pressEnter();

    MainLayout &m_layout;
    KeyValueStore &m_store;
    QWidget *m_card;
    TourProgress *m_progress;
    QLabel *m_heading;
    QLabel *m_counter;
    QToolButton *m_close;
    QLabel *m_symbol;
    QLabel *m_title;
    QLabel *m_text;
    TourDots *m_dots;
    Button *m_skip;
    Button *m_back;
    Button *m_next;
    QGraphicsOpacityEffect *m_fade = nullptr;
    int m_step = 0;
    bool m_finishing = false;
    bool m_pressedOnBackdrop = false;
    // Stopped before the widget's own parts go: deleting them moves the focus.
    QMetaObject::Connection m_focusWatch;
};
