// A one-line choice among many options, with a popup list that narrows as the user types.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QToolButton;

class SearchableSelect : public QWidget
{
    Q_OBJECT
    // Colours of the list rows, set from the style sheet with qproperty-…
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor chosenColor READ chosenColor WRITE setChosenColor)
    Q_PROPERTY(QColor chosenTextColor READ chosenTextColor WRITE setChosenTextColor)

public:
    struct Option
    {
        qint64 value = 0; // 0 is "nothing chosen", so no option uses it
        QString label;
    };

    explicit SearchableSelect(QWidget *parent = nullptr);
    ~SearchableSelect() override;

    QList<Option> options() const { return m_options; }
    void setOptions(const QList<Option> &options);

    // Setting the value from code does not emit valueChanged(); a value with no option shows the
    // placeholder.
    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    QString currentLabel() const;

    QString placeholderText() const { return m_placeholder; }
    void setPlaceholderText(const QString &placeholder);

    bool isPopupVisible() const;
    void showPopup();
    void hidePopup();

    QWidget *popup() const;
    QLineEdit *searchField() const { return m_search; }
    QListView *optionList() const { return m_list; }
    QLabel *noResultsLabel() const { return m_noResults; }
    QToolButton *clearButton() const { return m_clear; }

    // Indexes of the options whose label contains `search` (ignoring case): labels starting with it
    // first, then earlier matches before later ones, then alphabetically ignoring case.
    static QList<int> rankedMatches(const QList<Option> &options, const QString &search);
    // The same with the options' alphabetical order already worked out.
    static QList<int> rankedMatches(const QList<Option> &options, const QString &search,
                                    const QList<int> &alphabetical);
    // The options' indexes by label, without regard to case; labels alike keep their order.
    static QList<int> alphabeticalOrder(const QList<Option> &options);

    QColor hoverColor() const { return m_hoverColor; }
    void setHoverColor(const QColor &colour);
    QColor chosenColor() const { return m_chosenColor; }
    void setChosenColor(const QColor &colour);
    QColor chosenTextColor() const { return m_chosenTextColor; }
    void setChosenTextColor(const QColor &colour);

Q_SIGNALS:
    // Emitted whenever the user picks an option (its value) or clears the choice (0).
    void valueChanged(qint64 value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class OptionModel;
    class OptionDelegate;
    class Popup;

    void choose(qint64 value);
    void clearChoice();
    void applyFilter();
    void moveCurrent(int rows);
    void updateDisplay();
    void updateActiveLook();
    void placePopup();
    void popupHidden();
    int baseFontSize() const;

    QList<Option> m_options;
    QList<int> m_alphabetical; // the options by label, worked out when first needed
    QHash<qint64, qsizetype> m_indexByValue;
    qint64 m_value = 0;
    QString m_placeholder;

    QFrame *m_box;
    QLabel *m_text;
    QToolButton *m_clear;
    QWidget *m_chevron;

    Popup *m_popup;
    QLineEdit *m_search;
    QListView *m_list;
    QLabel *m_noResults;
    OptionModel *m_model;

    QColor m_hoverColor{0xF1, 0xF5, 0xF9};
    QColor m_chosenColor{0xE0, 0xF2, 0xFE};
    QColor m_chosenTextColor{0x03, 0x69, 0xA1};
};
