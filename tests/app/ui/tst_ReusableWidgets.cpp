// Tests of the reusable widgets: the searchable select, the modal dialog, buttons, labelled inputs,
// the date field and cards.
#include "TestEnvironment.h"

#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/DateField.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/ModalDialog.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/WidgetStyles.h"

#include <QCalendarWidget>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Options = QList<SearchableSelect::Option>;

// Numbers the options from 1 in the order of the labels, which leaves 0 free as the value for
// nothing chosen.
Options optionsFrom(const QStringList &labels)
{
    Options options;
    qint64 value = 1;
    for (const QString &label : labels)
        options.append({value++, label});
    return options;
}

// Kept in alphabetical order, so the unfiltered list shows them in this same order and a row
// number can be worked out from here.
const QStringList stones{QStringLiteral("Agra Granite"), QStringLiteral("Granite"), QStringLiteral("Green Marble"),
                         QStringLiteral("Kota Stone"), QStringLiteral("Makrana White Marble")};

// Repeats the numbering of optionsFrom() for this list: Granite is at index 1 and so has value 2.
// A label that is not in the list would give 0, the value for nothing chosen, so pass only labels
// from stones.
qint64 valueOf(const QString &label)
{
    return stones.indexOf(label) + 1;
}

// Reads the rows of the list's model in display order, whether or not the list is visible, so a
// filtered search can be compared as plain strings.
QStringList shownLabels(const QListView *list)
{
    QStringList labels;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        labels.append(list->model()->index(row, 0).data().toString());
    return labels;
}

// A window holding a field to start from, a select and a button to move the focus to.
struct SelectForm
{
    // Declared first because the other members are created as its children while the struct is
    // being initialised. It also deletes them, so the pointers need no cleanup.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    SearchableSelect *select = new SearchableSelect(&window);
    QLineEdit *after = new QLineEdit(&window);

    // The window is filled but not shown, which lets a test set a value or disable the select
    // first. The stretch keeps the three fields together at the top.
    SelectForm()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(select);
        layout->addWidget(after);
        layout->addStretch();
        select->setOptions(optionsFrom(stones));
        window.resize(400, 300);
    }
};

// The ways a user might try to close the dialog. The last two land inside the panel and must leave
// it open.
enum class CloseBy { CloseButton, Escape, BackdropClick, PanelClick, BodyLabelClick };

// A window with a text field behind the dialog and two fields inside it.
struct DialogWindow
{
    QWidget window;
    QLineEdit *page = new QLineEdit(&window);
    ModalDialog *dialog = new ModalDialog(QStringLiteral("New customer"), &window);
    // The two fields and the note start without a parent. Adding them to the body's layout in the
    // constructor makes them children of the body, and so owned through the window.
    QLineEdit *first = new QLineEdit;
    QLabel *note = new QLabel(QStringLiteral("Fields marked * are required"));
    QLineEdit *second = new QLineEdit;

    // The page field is placed by hand and the window has no layout, so nothing but the dialog
    // itself decides the dialog's geometry.
    DialogWindow()
    {
        auto *body = new QVBoxLayout(dialog->body());
        body->addWidget(first);
        body->addWidget(note);
        body->addWidget(second);
        page->move(10, 10);
        window.resize(1000, 700);
    }
};

} // namespace

// Lets the enum be stored in a test data column. The macro has to stand at global scope, outside
// the unnamed namespace, and before the first use of the type in addColumn and QFETCH.
Q_DECLARE_METATYPE(CloseBy)

class ReusableWidgetsTest : public QObject
{
    Q_OBJECT

public:
    explicit ReusableWidgetsTest(TestEnvironment &) {}

private Q_SLOTS:
    void initTestCase();

    void rankedMatchesOrder_data();
    void rankedMatchesOrder();
    void selectShowsNoResults();
    void clickingAnOptionChoosesItAndCloses();
    void keyboardOpensAndChooses_data();
    void keyboardOpensAndChooses();
    void clearButtonReportsNothingChosen();
    void dismissingTheListKeepsTheValueAndEmptiesTheSearch_data();
    void dismissingTheListKeepsTheValueAndEmptiesTheSearch();
    void disabledSelectDoesNotOpen();

    void dialogCloses_data();
    void dialogCloses();
    void dialogOwnerMayKeepItOpen();
    void dialogTrapsAndReturnsFocus();
    void dialogWidthFollowsSize_data();
    void dialogWidthFollowsSize();
    void dialogCoversParentAndFitsIt();

    void disabledButtonIgnoresClicks();
    void inputErrorToggles();
    void dateFieldReadsWhatIsTyped_data();
    void dateFieldReadsWhatIsTyped();
    void dateFieldCalendarPicksFromTheKeyboard();
    void cardClicks_data();
    void cardClicks();
    void cardBodyPaddedOnlyUnderHeader();
};

// Runs once before the other tests. The base size of 16 pixels set here is what the expected
// dialog widths are multiples of, and the red border checks rely on this style sheet being in
// force.
void ReusableWidgetsTest::initTestCase()
{
    // Measures in the widgets come from the style sheet, as in the application.
    const Theme theme = Theme::light(16);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(theme.baseFontSize);
    QApplication::setFont(font);
    qApp->setStyleSheet(WidgetStyles::styleSheet(theme));
}

// Rows state the ranking as input labels, search text and expected order. The position of the
// match decides first, then the alphabet, with case ignored in both.
void ReusableWidgetsTest::rankedMatchesOrder_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");

    // The text is found at position 0 in Granite and Green Marble, which then sort by name, and at
    // position 1 in Agra Granite, inside its first word.
    QTest::newRow("starting matches first, then alphabetical")
        << QStringList{QStringLiteral("Agra Granite"), QStringLiteral("Granite"), QStringLiteral("Green Marble")}
        << QStringLiteral("gr")
        << QStringList{QStringLiteral("Granite"), QStringLiteral("Green Marble"), QStringLiteral("Agra Granite")};
    // The match starts at 1 in Kite, at 2 in White Tile and at 13 in Polished Granite, so the
    // order differs from the alphabetical one, where Polished Granite would come second.
    QTest::newRow("earlier match before later match")
        << QStringList{QStringLiteral("Polished Granite"), QStringLiteral("Kite"), QStringLiteral("White Tile")}
        << QStringLiteral("ite")
        << QStringList{QStringLiteral("Kite"), QStringLiteral("White Tile"), QStringLiteral("Polished Granite")};
    // A comparison by character code would put Kota Stone first, since capitals sort before small
    // letters.
    QTest::newRow("empty search is alphabetical ignoring case")
        << QStringList{QStringLiteral("marble"), QStringLiteral("Kota Stone"), QStringLiteral("absolute Black")}
        << QString()
        << QStringList{QStringLiteral("absolute Black"), QStringLiteral("Kota Stone"), QStringLiteral("marble")};
    // Two labels match at position 0 and differ only by the extra word, so the shorter comes
    // first. Black Kota matches at position 6 and comes last.
    QTest::newRow("case of search and labels ignored")
        << QStringList{QStringLiteral("kota stone brown"), QStringLiteral("Black Kota"), QStringLiteral("KOTA STONE")}
        << QStringLiteral("kOtA")
        << QStringList{QStringLiteral("KOTA STONE"), QStringLiteral("kota stone brown"), QStringLiteral("Black Kota")};
    QTest::newRow("labels without the text left out")
        << QStringList{QStringLiteral("Granite"), QStringLiteral("Marble"), QStringLiteral("Tile")}
        << QStringLiteral("mar") << QStringList{QStringLiteral("Marble")};
    QTest::newRow("nothing matches") << QStringList{QStringLiteral("Granite"), QStringLiteral("Marble")}
                                     << QStringLiteral("vitrified") << QStringList{};
    // Only the label with a space between the a and the s matches. Trimming or dropping spaces
    // from the search would let Kotastone in as well.
    QTest::newRow("spaces are part of the search")
        << QStringList{QStringLiteral("Kota Stone"), QStringLiteral("Kotastone")} << QStringLiteral("a s")
        << QStringList{QStringLiteral("Kota Stone")};
}

// rankedMatches() gives indexes into the options, best match first, so they are turned back into
// labels to make a failure readable.
void ReusableWidgetsTest::rankedMatchesOrder()
{
    QFETCH(QStringList, labels);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);

    const Options options = optionsFrom(labels);
    QStringList ranked;
    for (const int index : SearchableSelect::rankedMatches(options, search))
        ranked.append(options.at(index).label);
    QCOMPARE(ranked, expected);
}

// The list and the message take each other's place: exactly one of them is visible at each stage
// of the search.
void ReusableWidgetsTest::selectShowsNoResults()
{
    SelectForm form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));

    form.select->showPopup();
    QTRY_VERIFY(form.select->isPopupVisible());
    QVERIFY(form.select->optionList()->isVisible());
    QVERIFY(!form.select->noResultsLabel()->isVisible());

    QTest::keyClicks(form.select->searchField(), QStringLiteral("vitrified"));
    QVERIFY(form.select->noResultsLabel()->isVisible());
    QCOMPARE(form.select->noResultsLabel()->text(), QStringLiteral("No results found"));
    QVERIFY(!form.select->optionList()->isVisible());

    // Correcting the search brings the list back.
    form.select->searchField()->setText(QStringLiteral("kota"));
    QVERIFY(!form.select->noResultsLabel()->isVisible());
    QCOMPARE(shownLabels(form.select->optionList()), QStringList{QStringLiteral("Kota Stone")});
}

// Follows one choice by mouse from opening to reopening: the search narrows the list, the click
// reports and stores the value, and the search is emptied so that it does not filter the next
// opening.
void ReusableWidgetsTest::clickingAnOptionChoosesItAndCloses()
{
    SelectForm form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QSignalSpy changed(form.select, &SearchableSelect::valueChanged);
    QCOMPARE(form.select->currentLabel(), QString());

    QTest::mouseClick(form.select, Qt::LeftButton);
    QTRY_VERIFY(form.select->isPopupVisible());
    QCOMPARE(form.select->searchField()->placeholderText(), QStringLiteral("Search..."));
    QTest::keyClicks(form.select->searchField(), QStringLiteral("gr"));
    QListView *list = form.select->optionList();
    QCOMPARE(shownLabels(list),
             (QStringList{QStringLiteral("Granite"), QStringLiteral("Green Marble"), QStringLiteral("Agra Granite")}));

    const QModelIndex green = list->model()->index(1, 0);
    // An item view takes its mouse events on the viewport, and visualRect() is in viewport
    // coordinates, so the click must be sent there and not to the list itself. Row 1 is Green
    // Marble in the filtered order just checked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(green).center());

    // One signal in all: typing the search and narrowing the list must not report a value. The
    // value carried is 3, the place of Green Marble in stones.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toLongLong(), valueOf(QStringLiteral("Green Marble")));
    QCOMPARE(form.select->value(), valueOf(QStringLiteral("Green Marble")));
    QCOMPARE(form.select->currentLabel(), QStringLiteral("Green Marble"));
    QVERIFY(!form.select->isPopupVisible());
    QVERIFY(form.select->searchField()->text().isEmpty());

    // Reopened, the whole list is back and the chosen option is the one marked.
    form.select->showPopup();
    QTRY_VERIFY(form.select->isPopupVisible());
    QCOMPARE(list->model()->rowCount(), stones.size());
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Green Marble"));
}

// Each row opens the list with one key, types a search, moves the mark and confirms with Return.
// Between them the rows cover Return, Enter, Space and Down as opening keys.
void ReusableWidgetsTest::keyboardOpensAndChooses_data()
{
    QTest::addColumn<int>("openingKey");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QString>("chosen");

    const QList<int> none;
    QTest::newRow("enter chooses the best match")
        << int(Qt::Key_Return) << QStringLiteral("gr") << none << QStringLiteral("Granite");
    QTest::newRow("down moves to the next match")
        << int(Qt::Key_Space) << QStringLiteral("gr") << QList<int>{Qt::Key_Down} << QStringLiteral("Green Marble");
    // There are three matches and four presses, so the mark must stay on the third and not wrap
    // round to the first.
    QTest::newRow("down stops at the last match")
        << int(Qt::Key_Down) << QStringLiteral("gr")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << QStringLiteral("Agra Granite");
    // Both labels contain the word, at position 6 in Green Marble and 14 in Makrana White Marble.
    // Down goes to the second and Up returns to the first.
    QTest::newRow("up moves back") << int(Qt::Key_Enter) << QStringLiteral("marble")
                                   << QList<int>{Qt::Key_Down, Qt::Key_Up} << QStringLiteral("Green Marble");
    // With nothing typed, all five options are listed and the mark begins on Agra Granite, so one
    // Down reaches Granite.
    QTest::newRow("empty search starts at the top")
        << int(Qt::Key_Return) << QString() << QList<int>{Qt::Key_Down} << QStringLiteral("Granite");
}

// Drives the select by keyboard alone. The opening key goes to the select, and all later keys go
// to the search field, which must therefore have taken the focus.
void ReusableWidgetsTest::keyboardOpensAndChooses()
{
    QFETCH(int, openingKey);
    QFETCH(QString, search);
    QFETCH(QList<int>, moves);
    QFETCH(QString, chosen);

    SelectForm form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QSignalSpy changed(form.select, &SearchableSelect::valueChanged);

    form.select->setFocus();
    QTest::keyClick(form.select, Qt::Key(openingKey));
    QTRY_VERIFY(form.select->isPopupVisible());
    // Waited for because the focus may move only after the popup has been shown.
    QTRY_COMPARE(QApplication::focusWidget(), form.select->searchField());

    QLineEdit *searchField = form.select->searchField();
    QTest::keyClicks(searchField, search);
    for (const int key : moves)
        QTest::keyClick(searchField, Qt::Key(key));
    QTest::keyClick(searchField, Qt::Key_Return);

    // Typing and moving the mark must stay silent; only the final Return reports a value.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toLongLong(), valueOf(chosen));
    QVERIFY(!form.select->isPopupVisible());
    QVERIFY(searchField->text().isEmpty());
}

void ReusableWidgetsTest::clearButtonReportsNothingChosen()
{
    SelectForm form;
    // Set before the spy is made, so the spy counts only what the clear button does.
    form.select->setValue(valueOf(QStringLiteral("Kota Stone")));
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QSignalSpy changed(form.select, &SearchableSelect::valueChanged);
    QVERIFY(form.select->clearButton()->isVisible());

    // Left over from an earlier look through the list.
    form.select->searchField()->setText(QStringLiteral("mar"));
    // The button lies inside the select, whose own clicks open the list. The last check below
    // makes sure that this click clears the value without opening it.
    QTest::mouseClick(form.select->clearButton(), Qt::LeftButton);

    QCOMPARE(changed.count(), 1);
    // Clearing is reported as the value 0, which optionsFrom() never hands out.
    QCOMPARE(changed.first().first().toLongLong(), qint64(0));
    QCOMPARE(form.select->value(), qint64(0));
    QVERIFY(form.select->searchField()->text().isEmpty());
    QVERIFY(!form.select->clearButton()->isVisible());
    QVERIFY(!form.select->isPopupVisible());
}

void ReusableWidgetsTest::dismissingTheListKeepsTheValueAndEmptiesTheSearch_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("escape") << true;
    QTest::newRow("click outside") << false;
}

// Leaves the list with a search typed in and Kota Stone as the best match. Neither way out may
// take that match: the earlier value stays and no signal is sent.
void ReusableWidgetsTest::dismissingTheListKeepsTheValueAndEmptiesTheSearch()
{
    QFETCH(bool, byEscape);

    SelectForm form;
    form.select->setValue(valueOf(QStringLiteral("Granite")));
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QSignalSpy changed(form.select, &SearchableSelect::valueChanged);

    form.select->showPopup();
    QTRY_VERIFY(form.select->isPopupVisible());
    QTest::keyClicks(form.select->searchField(), QStringLiteral("kota"));

    if (byEscape) {
        QTest::keyClick(form.select->searchField(), Qt::Key_Escape);
    } else {
        // Through the window system, as a real click elsewhere in the window arrives; the field
        // above the select is clear of the list, which opens below it.
        const QPoint outside = form.before->mapTo(&form.window, form.before->rect().center());
        QTest::mouseClick(form.window.windowHandle(), Qt::LeftButton, {}, outside);
    }

    QTRY_VERIFY(!form.select->isPopupVisible());
    QVERIFY(form.select->searchField()->text().isEmpty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(form.select->value(), valueOf(QStringLiteral("Granite")));
}

void ReusableWidgetsTest::disabledSelectDoesNotOpen()
{
    SelectForm form;
    // With a value set, an enabled select would show its clear button, so the last check tests the
    // disabled state and not just an empty select.
    form.select->setValue(valueOf(QStringLiteral("Granite")));
    form.select->setEnabled(false);
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));

    QTest::mouseClick(form.select, Qt::LeftButton);
    // The direct call is tried as well as the click, so the refusal has to lie in opening the list
    // and not only in the mouse handling.
    form.select->showPopup();
    QVERIFY(!form.select->isPopupVisible());
    // Nor can the value be cleared.
    QVERIFY(!form.select->clearButton()->isVisible());
}

void ReusableWidgetsTest::dialogCloses_data()
{
    QTest::addColumn<CloseBy>("by");
    QTest::addColumn<bool>("closes");

    QTest::newRow("close button") << CloseBy::CloseButton << true;
    QTest::newRow("escape") << CloseBy::Escape << true;
    QTest::newRow("click on the backdrop") << CloseBy::BackdropClick << true;
    QTest::newRow("click on the panel") << CloseBy::PanelClick << false;
    QTest::newRow("click on a label in the body") << CloseBy::BodyLabelClick << false;
}

// Each row makes one gesture on a freshly opened dialog. A closing gesture must ask once and hide
// the dialog; any other must do neither.
void ReusableWidgetsTest::dialogCloses()
{
    QFETCH(CloseBy, by);
    QFETCH(bool, closes);

    DialogWindow setup;
    setup.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&setup.window));
    ModalDialog *dialog = setup.dialog;
    QSignalSpy requested(dialog, &ModalDialog::closeRequested);
    dialog->open();
    QVERIFY(dialog->isVisible());

    const QRect panel = dialog->panel()->geometry();
    switch (by) {
    case CloseBy::CloseButton: QTest::mouseClick(dialog->closeButton(), Qt::LeftButton); break;
    // Sent to whichever widget has the focus, as a real key press would be. After open() that is a
    // field inside the dialog, so Escape has to work from there.
    case CloseBy::Escape: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    case CloseBy::BackdropClick:
        // Half the panel's left and top offsets is a point clear of the panel. With a panel 512
        // wide in the 1000 wide window, the left edge is at 244 and the click lands at 122.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(panel.left() / 2, panel.top() / 2));
        break;
    // Three pixels inside the corner, but sent to the dialog itself, so the dialog must judge by
    // the position of the click and not by which widget received it.
    case CloseBy::PanelClick: QTest::mouseClick(dialog, Qt::LeftButton, {}, panel.topLeft() + QPoint(3, 3)); break;
    // A label does not accept mouse presses, so the event travels up through its parents and may
    // reach the dialog. It must not be taken there for a click on the backdrop.
    case CloseBy::BodyLabelClick: QTest::mouseClick(setup.note, Qt::LeftButton); break;
    }

    QCOMPARE(requested.count(), closes ? 1 : 0);
    QCOMPARE(dialog->isVisible(), !closes);
}

void ReusableWidgetsTest::dialogOwnerMayKeepItOpen()
{
    DialogWindow setup;
    setup.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&setup.window));
    ModalDialog *dialog = setup.dialog;
    // Stands for an owner that asks before throwing away what was typed.
    dialog->setCloseHandler({});
    QSignalSpy requested(dialog, &ModalDialog::closeRequested);
    dialog->open();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(requested.count(), 1);
    QVERIFY(dialog->isVisible());
}

// The focus is followed through the whole life of the dialog: taken by the first body field on
// opening, held inside while open, and given back on closing to the widget that had it before.
void ReusableWidgetsTest::dialogTrapsAndReturnsFocus()
{
    DialogWindow setup;
    setup.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&setup.window));
    setup.page->setFocus();
    QCOMPARE(QApplication::focusWidget(), setup.page);

    setup.dialog->open();
    QCOMPARE(QApplication::focusWidget(), setup.first);

    // Tab goes round the dialog's own widgets and never reaches the page behind it.
    const QList<QWidget *> expected{setup.second, setup.dialog->closeButton(), setup.first, setup.second};
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The loop ended on the second field, so one step back gives the first, and the next wraps
    // backwards to the close button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), setup.first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), setup.dialog->closeButton());

    // Nor can the page take it by other means while the dialog is open.
    setup.page->setFocus();
    QVERIFY(setup.dialog->isAncestorOf(QApplication::focusWidget()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!setup.dialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), setup.page);
}

// The sizes up to 3xl are multiples of the base font size. The last two are shares of the window:
// 1800 is 90 per cent and 1960 is 98 per cent of 2000.
void ReusableWidgetsTest::dialogWidthFollowsSize_data()
{
    QTest::addColumn<ModalDialog::Size>("size");
    QTest::addColumn<int>("expectedWidth");

    // The window is 2000 wide and the base font size 16.
    QTest::newRow("sm") << ModalDialog::Size::Small << 28 * 16;
    QTest::newRow("md") << ModalDialog::Size::Medium << 32 * 16;
    QTest::newRow("lg") << ModalDialog::Size::Large << 42 * 16;
    QTest::newRow("xl") << ModalDialog::Size::ExtraLarge << 56 * 16;
    QTest::newRow("2xl") << ModalDialog::Size::ExtraLarge2 << 72 * 16;
    QTest::newRow("3xl") << ModalDialog::Size::ExtraLarge3 << 80 * 16;
    QTest::newRow("4xl") << ModalDialog::Size::ExtraLarge4 << 1800;
    QTest::newRow("full") << ModalDialog::Size::Full << 1960;
}

void ReusableWidgetsTest::dialogWidthFollowsSize()
{
    QFETCH(ModalDialog::Size, size);
    QFETCH(int, expectedWidth);

    DialogWindow setup;
    // Wide enough that the largest fixed size, 80 * 16 = 1280, stays below the share of the window
    // used by 4xl, so the window does not limit it.
    setup.window.resize(2000, 1000);
    setup.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup.window));
    QCOMPARE(setup.dialog->dialogSize(), ModalDialog::Size::Medium);
    setup.dialog->setDialogSize(size);
    setup.dialog->open();

    const QRect panel = setup.dialog->panel()->geometry();
    QCOMPARE(panel.width(), expectedWidth);
    // Both rectangles start from the window's origin, since the dialog covers the window exactly,
    // so their centres can be compared directly.
    QCOMPARE(panel.center(), setup.window.rect().center());
    // Only the full size has a fixed height, 98 per cent of 1000. The others are as tall as their
    // content.
    if (size == ModalDialog::Size::Full)
        QCOMPARE(panel.height(), 980);
}

void ReusableWidgetsTest::dialogCoversParentAndFitsIt()
{
    DialogWindow setup;
    setup.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup.window));
    setup.dialog->open();
    QCOMPARE(setup.dialog->geometry(), setup.window.rect());
    // Short content: the panel is only as tall as it needs, far below the limit.
    QVERIFY(setup.dialog->panel()->height() < 700 / 2);

    // Tall content scrolls inside a panel no taller than nine tenths of the window.
    auto *body = static_cast<QVBoxLayout *>(setup.dialog->body()->layout());
    for (int line = 0; line < 40; ++line)
        body->addWidget(new QLineEdit);
    // Resized while the dialog is open, so the dialog must follow its parent and not just measure
    // it in open(). Forty fields are far taller than the limit, which is 600 * 0.9 = 540.
    setup.window.resize(1100, 600);
    // Retried because the resize and the new layout are worked out as events are processed, not
    // necessarily within the calls above.
    QTRY_COMPARE(setup.dialog->geometry(), setup.window.rect());
    QTRY_COMPARE(setup.dialog->panel()->height(), 540);
    QCOMPARE(setup.dialog->panel()->geometry().center(), setup.window.rect().center());
}

void ReusableWidgetsTest::disabledButtonIgnoresClicks()
{
    QWidget window;
    auto *button = new Button(QStringLiteral("Delete"), Button::Variant::Danger, Button::Size::Small, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &Button::clicked);

    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    // The cast gives null when there is no effect or one of another kind, so it is checked before
    // the opacity is read.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect());
    QVERIFY(fade);
    QCOMPARE(fade->opacity(), 0.5);

    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    // The spy has counted since before the first click, so one means that the disabled click was
    // not saved up and delivered later. The fading effect is removed altogether, not just set to
    // full opacity.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!button->graphicsEffect());
}

void ReusableWidgetsTest::inputErrorToggles()
{
    QWidget window;
    auto *input = new LabelledInput(QStringLiteral("&Phone"), &window);
    (new QVBoxLayout(&window))->addWidget(input);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The buddy makes the label's shortcut, Alt+P here, move to the field, and the focus proxy
    // does the same for setFocus() on the whole widget.
    QCOMPARE(input->labelWidget()->buddy(), input->lineEdit());
    QCOMPARE(input->focusProxy(), input->lineEdit());

    // Samples the middle of the top row of pixels, which lies on the border and away from the
    // corners. It is taken before any error as the colour to return to.
    const QColor normalBorder = input->lineEdit()->grab().toImage().pixelColor(input->lineEdit()->width() / 2, 0);
    input->setError(QStringLiteral("Enter a 10-digit phone number"));
    QVERIFY(input->hasError());
    QVERIFY(input->errorLabel()->isVisible());
    QCOMPARE(input->errorLabel()->text(), QStringLiteral("Enter a 10-digit phone number"));
    // The border really is drawn red, not just marked for it.
    const QColor errorBorder = input->lineEdit()->grab().toImage().pixelColor(input->lineEdit()->width() / 2, 0);
    QCOMPARE(errorBorder, Theme::light().danger);

    // An empty message is how an error is cleared; the border must then go back to the very colour
    // sampled at the start.
    input->setError(QString());
    QVERIFY(!input->hasError());
    QVERIFY(!input->errorLabel()->isVisible());
    QCOMPARE(input->lineEdit()->grab().toImage().pixelColor(input->lineEdit()->width() / 2, 0), normalBorder);

    // Without a label only the field remains.
    input->setLabel(QString());
    QVERIFY(!input->labelWidget()->isVisible());
}

// Each row gives what is typed, the earliest date allowed and whether the field is left, then the
// date, text and message expected. An invalid QDate stands for no minimum and for no accepted
// date.
void ReusableWidgetsTest::dateFieldReadsWhatIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("minimum");
    QTest::addColumn<bool>("leave"); // Tab out of the field after typing
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    const QDate noMinimum;
    const QDate tenth(2025, 3, 10);
    const QString unreadable = QStringLiteral("Enter a date as dd/mm/yyyy");
    // An empty field is acceptable even with a minimum set and after leaving, so the date is
    // optional.
    QTest::newRow("empty") << QString() << tenth << true << QDate() << QString() << QString();
    QTest::newRow("a whole date") << QStringLiteral("05/03/2025") << noMinimum << false << QDate(2025, 3, 5)
                                  << QStringLiteral("05/03/2025") << QString();
    QTest::newRow("short day and month are written out on leaving")
        << QStringLiteral("5/3/2025") << noMinimum << true << QDate(2025, 3, 5) << QStringLiteral("05/03/2025")
        << QString();
    // The letters are dropped as they come, leaving 1/3/2025, which already reads as a date. It is
    // not padded to two digits because the field has not been left.
    QTest::newRow("letters are not typed") << QStringLiteral("1a/3b/2025") << noMinimum << false << QDate(2025, 3, 1)
                                           << QStringLiteral("1/3/2025") << QString();
    // An unfinished date is not called an error while the user may still be typing. The next row
    // leaves the field with the same text and gets the message.
    QTest::newRow("half a date while typing")
        << QStringLiteral("05/03") << noMinimum << false << QDate() << QStringLiteral("05/03") << QString();
    QTest::newRow("half a date on leaving")
        << QStringLiteral("05/03") << noMinimum << true << QDate() << QStringLiteral("05/03") << unreadable;
    QTest::newRow("a two-digit year is not a year")
        << QStringLiteral("05/03/25") << noMinimum << true << QDate() << QStringLiteral("05/03/25") << unreadable;
    // The text stays as typed after a refusal, so the user can correct it and need not start
    // again.
    QTest::newRow("no such day") << QStringLiteral("31/02/2025") << noMinimum << true << QDate()
                                 << QStringLiteral("31/02/2025") << unreadable;
    // The date is complete and can be judged without leaving the field: the 9th is one day before
    // the minimum.
    QTest::newRow("before the first allowed date, at once")
        << QStringLiteral("09/03/2025") << tenth << false << QDate() << QStringLiteral("09/03/2025")
        << QStringLiteral("Choose 10/03/2025 or later");
    // The minimum itself is allowed.
    QTest::newRow("the first allowed date")
        << QStringLiteral("10/03/2025") << tenth << true << tenth << QStringLiteral("10/03/2025") << QString();
}

void ReusableWidgetsTest::dateFieldReadsWhatIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QDate, minimum);
    QFETCH(bool, leave);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QWidget window;
    auto *field = new DateField(&window);
    auto *after = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(after);
    field->setMinimumDate(minimum);
    window.show();
    // Makes the window active at once, so that setFocus() below really moves the focus and Tab
    // later counts as leaving the field.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changes(field, &DateField::dateChanged);
    field->setFocus();
    QTest::keyClicks(field->lineEdit(), typed);
    if (leave)
        QTest::keyClick(field->lineEdit(), Qt::Key_Tab);

    QCOMPARE(field->date(), date);
    QCOMPARE(field->lineEdit()->text(), text);
    QCOMPARE(field->error(), error);
    QCOMPARE(field->errorLabel()->isVisible(), !error.isEmpty());
    // An unfinished date is not acceptable even while no message is shown: 05/03 fails here with
    // an empty error, so a form must ask isAcceptable() and not look at the message.
    QCOMPARE(field->isAcceptable(), text.isEmpty() || date.isValid());
    // A refusal is drawn as a red border, focused or not.
    const QColor border = field->lineEdit()->grab().toImage().pixelColor(field->lineEdit()->width() / 2, 0);
    QCOMPARE(border == Theme::light().danger, !error.isEmpty());
    // Only an accepted date is announced, once.
    QCOMPARE(changes.size(), date.isValid() ? 1 : 0);
    if (date.isValid())
        QCOMPARE(changes.first().first().toDate(), date);
}

// Opens the calendar twice, first by the button to take a date and then by the keyboard to give
// up, and checks each time that the focus returns to the text field.
void ReusableWidgetsTest::dateFieldCalendarPicksFromTheKeyboard()
{
    QWidget window;
    auto *field = new DateField(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.resize(500, 400);
    field->setMinimumDate(QDate(2025, 3, 10));
    field->setDate(QDate(2025, 3, 12));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The button inside the field opens the calendar on the date shown, limited to the minimum.
    auto *button = field->lineEdit()->findChild<QToolButton *>();
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(field->isCalendarVisible());
    QCOMPARE(field->calendar()->selectedDate(), QDate(2025, 3, 12));
    QCOMPARE(field->calendar()->minimumDate(), QDate(2025, 3, 10));
    // Sent to the focus widget because the open calendar must have taken the keyboard by itself.
    // Left goes back one day, from the 12th to the 11th, and Return takes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!field->isCalendarVisible());
    QCOMPARE(field->date(), QDate(2025, 3, 11));
    QCOMPARE(field->lineEdit()->text(), QStringLiteral("11/03/2025"));
    QTRY_COMPARE(QApplication::focusWidget(), field->lineEdit());

    // Alt+Down opens it from the keyboard; the calendar goes no earlier than the minimum, and
    // Escape leaves the date as it was.
    QTest::keyClick(field->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(field->isCalendarVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // From the 11th the first press reaches the 10th, the minimum, and this second one must stay
    // there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(field->calendar()->selectedDate(), QDate(2025, 3, 10));
    // The calendar's mark is on the 10th at this point, so the field still holding the 11th shows
    // that moving the mark alone changes nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!field->isCalendarVisible());
    QCOMPARE(field->date(), QDate(2025, 3, 11));
    QTRY_COMPARE(QApplication::focusWidget(), field->lineEdit());
}

// The gesture is a name matched in cardClicks(), where an unknown one would do nothing at all, so
// a new row needs a branch there too.
void ReusableWidgetsTest::cardClicks_data()
{
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("clicks");

    QTest::newRow("click") << true << QStringLiteral("click") << 1;
    QTest::newRow("click on the title") << true << QStringLiteral("title") << 1;
    QTest::newRow("enter") << true << QStringLiteral("enter") << 1;
    QTest::newRow("space") << true << QStringLiteral("space") << 1;
    // As with a button, moving off before letting go is how a user takes a press back.
    QTest::newRow("released off the card") << true << QStringLiteral("drag off") << 0;
    QTest::newRow("the action button is its own") << true << QStringLiteral("action") << 0;
    QTest::newRow("plain card ignores clicks") << false << QStringLiteral("click") << 0;
    QTest::newRow("plain card ignores enter") << false << QStringLiteral("enter") << 0;
}

// Makes one gesture on a card that also has an action button and counts the card's own clicks, so
// the action must keep its clicks to itself.
void ReusableWidgetsTest::cardClicks()
{
    QFETCH(bool, clickable);
    QFETCH(QString, gesture);
    QFETCH(int, clicks);

    QWidget window;
    auto *card = new Card(QStringLiteral("Sales this month"), &window);
    auto *action = new Button(QStringLiteral("View all"), Button::Variant::Ghost, Button::Size::Small);
    card->setAction(action);
    card->setClickable(clickable);
    card->setGeometry(10, 10, 300, 160);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(card, &Card::clicked);
    // Only a clickable card can take the keyboard focus; a plain one must not become an extra stop
    // for Tab.
    QCOMPARE(card->focusPolicy() != Qt::NoFocus, clickable);

    const QPoint inside = card->rect().center();
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(card, Qt::LeftButton, {}, inside);
    } else if (gesture == QLatin1String("title")) {
        // The title is found by its object name, so renaming that object breaks this row. The
        // click lands on the label and must still count for the card.
        QLabel *title = card->findChild<QLabel *>(QStringLiteral("cardTitle"));
        QTest::mouseClick(title, Qt::LeftButton);
    } else if (gesture == QLatin1String("enter") || gesture == QLatin1String("space")) {
        card->setFocus();
        QTest::keyClick(card, gesture == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Space);
    } else if (gesture == QLatin1String("drag off")) {
        QTest::mousePress(card, Qt::LeftButton, {}, inside);
        // The release goes to the card that took the press, at x = 300 + 20 = 320, which is beyond
        // its right edge.
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(card->width() + 20, inside.y()));
    } else if (gesture == QLatin1String("action")) {
        // The button's own signal is checked too; otherwise a click that missed the button would
        // pass as one the card rightly ignored.
        QSignalSpy actionClicked(action, &Button::clicked);
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(actionClicked.count(), 1);
    }
    QCOMPARE(clicked.count(), clicks);
}

// The body's padding follows whether there is a header, so it has to be worked out again whenever
// the title or the action changes, in either direction.
void ReusableWidgetsTest::cardBodyPaddedOnlyUnderHeader()
{
    QWidget window;
    auto *card = new Card(&window);
    card->resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(card->body()->contentsMargins(), QMargins());

    card->setTitle(QStringLiteral("Recent sales"));
    QVERIFY(card->hasHeader());
    QCOMPARE(card->body()->contentsMargins(), QMargins(20, 20, 20, 20));

    // An action alone is a header too.
    card->setTitle(QString());
    card->setAction(new Button(QStringLiteral("Add")));
    QCOMPARE(card->body()->contentsMargins(), QMargins(20, 20, 20, 20));
    // A null action takes the button away. With the title already empty no header is left, so the
    // margins must drop back to zero.
    card->setAction(nullptr);
    QVERIFY(!card->hasHeader());
    QCOMPARE(card->body()->contentsMargins(), QMargins());
}

STONEWICK_GUI_TEST_MAIN(ReusableWidgetsTest)
#include "tst_ReusableWidgets.moc"
