// The style sheet of the reusable widgets (cards, buttons, inputs, dialogs and selects).
#include "app/ui/WidgetStyles.h"

#include "app/TemplateText.h"
#include "app/Theme.h"

#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// Written with {name} for colours and measures and {px:factor} for multiples of the base font
// size, which keeps the rules readable; styleSheet() fills them in.
const char *const sheetTemplate = R"(
Card {
    background: {surface};
    border: {line}px solid {border};
    border-radius: {px:0.75};
}
Card[clickable="true"] {
    padding: {ringExtra}px;
}
Card[clickable="true"]:hover {
    border-color: {cardHoverBorder};
}
Card[clickable="true"][keyboardFocus="true"] {
    border: {ring}px solid {primary};
    padding: 0px;
}
QFrame#cardHeader {
    background: transparent;
    border: none;
    border-bottom: {line}px solid {border};
    padding: {px:0.75} {px:1.25};
    min-height: {px:2};
}
QLabel#cardTitle {
    color: {text};
    font-size: {px:1.0625};
    font-weight: 600;
}
QFrame#cardBody {
    background: transparent;
    border: none;
    padding: 0px;
}
QFrame#cardBody[padded="true"] {
    padding: {px:1.25};
}
QLabel#cardFooter {
    color: {primary};
    font-size: {px:0.875};
}

Button {
    border: {ring}px solid transparent;
    border-radius: {px:0.5};
    font-weight: 600;
    font-size: {px:0.9375};
    padding: {px:0.4375} {px:1};
    min-width: {px:2.5};
}
Button[buttonSize="sm"] {
    font-size: {px:0.8125};
    padding: {px:0.25} {px:0.625};
    border-radius: {px:0.375};
    min-width: {px:1.75};
}
Button[buttonSize="lg"] {
    font-size: {px:1.0625};
    padding: {px:0.625} {px:1.5};
    border-radius: {px:0.625};
    min-width: {px:3.5};
}
Button[variant="primary"] {
    background: {primary};
    color: {onColour};
}
Button[variant="primary"]:hover {
    background: {primaryHover};
}
Button[variant="primary"]:pressed {
    background: {primaryPressed};
}
Button[variant="secondary"] {
    background: {secondary};
    color: {text};
}
Button[variant="secondary"]:hover {
    background: {secondaryHover};
}
Button[variant="secondary"]:pressed {
    background: {secondaryPressed};
}
Button[variant="danger"] {
    background: {danger};
    color: {onColour};
}
Button[variant="danger"]:hover {
    background: {dangerHover};
}
Button[variant="danger"]:pressed {
    background: {dangerPressed};
}
Button[variant="ghost"] {
    background: transparent;
    color: {text};
}
Button[variant="ghost"]:hover {
    background: {surfaceRaised};
}
Button[variant="ghost"]:pressed {
    background: {secondary};
}
Button[variant="primary"][keyboardFocus="true"] {
    background: {primaryHover};
    border-color: {filledRing};
}
Button[variant="danger"][keyboardFocus="true"] {
    background: {dangerHover};
    border-color: {filledRing};
}
Button[variant="secondary"][keyboardFocus="true"], Button[variant="ghost"][keyboardFocus="true"] {
    border-color: {primary};
}

DataProblemView {
    background: {window};
}
QLabel#problemTitle {
    color: {danger};
    font-size: {px:1.5};
    font-weight: 700;
}
QLabel#problemAdvice {
    color: {text};
    font-size: {px:1};
}
QLabel#problemCaption {
    color: {textMuted};
    font-size: {px:0.8125};
    font-weight: 600;
}
QLabel#problemFile, QLabel#problemBackup {
    color: {text};
    font-size: {px:0.9375};
}
QLabel#problemDetails {
    color: {textMuted};
    font-size: {px:0.8125};
}

QLabel#inputLabel {
    color: {text};
    font-size: {px:0.875};
    font-weight: 600;
    margin-bottom: {px:0.375};
}
QLineEdit#inputField, QLineEdit#selectSearch {
    background: {inputBackground};
    color: {text};
    border: {line}px solid {inputBorder};
    border-radius: {px:0.5};
    padding: {fieldPadV}px {fieldPadH}px;
    selection-background-color: {primary};
    selection-color: {onColour};
}
QLineEdit#inputField:focus, QLineEdit#selectSearch:focus {
    border: {ring}px solid {primary};
    padding: {fieldPadFocusV}px {fieldPadFocusH}px;
}
QLineEdit#inputField[error="true"] {
    border-color: {danger};
}
QLineEdit#inputField[error="true"]:focus, QLineEdit#gridEditor[error="true"] {
    border: {ring}px solid {danger};
}
QLineEdit#inputField:disabled {
    background: {surfaceRaised};
    color: {textMuted};
}
QLabel#inputError {
    color: {danger};
    font-size: {px:0.8125};
    margin-top: {px:0.3125};
}
QLabel#fieldMessage {
    color: {danger};
    background: {surface};
    border: {line}px solid {danger};
    border-radius: {px:0.375};
    font-size: {px:0.8125};
    padding: {px:0.25} {px:0.5};
}

ModalDialog QFrame#modalPanel {
    background: {surface};
    border: {line}px solid {border};
    border-radius: {px:0.875};
}
QFrame#modalHeader {
    background: transparent;
    border: none;
    border-bottom: {line}px solid {border};
    padding: {px:1} {px:1} {px:0.875} {px:1.5};
}
QLabel#modalTitle {
    color: {text};
    font-size: {px:1.125};
    font-weight: 600;
}
QLabel#modalTitle[scale="large"] {
    font-size: {px:1.25};
}
QLabel#modalTitle[scale="larger"] {
    font-size: {px:1.5};
}
QToolButton#modalClose, QToolButton#selectClear {
    background: transparent;
    color: {textMuted};
    border-radius: {px:0.375};
}
QToolButton#modalClose {
    border: {ring}px solid transparent;
}
QToolButton#selectClear {
    border: none;
}
QToolButton#modalClose {
    font-size: {px:1.5};
    padding: 0px {px:0.25};
    min-width: {px:1.5};
    min-height: {px:1.5};
}
QToolButton#selectClear {
    font-size: {px:1.125};
    padding: 0px {px:0.25};
    margin-right: {px:0.25};
}
QToolButton#modalClose:hover, QToolButton#selectClear:hover {
    background: {surfaceRaised};
    color: {text};
}
QToolButton#modalClose[keyboardFocus="true"] {
    border-color: {primary};
}
QScrollArea#modalScroll, QWidget#modalViewport {
    background: transparent;
    border: none;
}
QFrame#modalFooter {
    background: transparent;
    border: none;
    border-top: {line}px solid {border};
    padding: {px:0.875} {px:1.5} {px:1} {px:1.5};
}
QFrame#modalBody {
    background: transparent;
    border: none;
    padding: {px:1.25} {px:1.5} {px:1.5} {px:1.5};
}

SearchableSelect {
    qproperty-hoverColor: {surfaceRaised};
    qproperty-chosenColor: {chosenBackground};
    qproperty-chosenTextColor: {chosenText};
}
QFrame#selectBox {
    background: {inputBackground};
    border: {line}px solid {inputBorder};
    border-radius: {px:0.5};
    padding: {boxPadV}px {boxPadH}px;
}
QFrame#selectBox[active="true"] {
    border: {ring}px solid {primary};
    padding: {boxPadFocusV}px {boxPadFocusH}px;
}
QFrame#selectBox:disabled {
    background: {surfaceRaised};
}
QLabel#selectText {
    color: {text};
}
QLabel#selectText[placeholder="true"], QLabel#selectText:disabled {
    color: {textMuted};
}
QWidget#selectChevron {
    color: {textMuted};
}
QFrame#selectPopup {
    background: {surface};
    border: {line}px solid {popupBorder};
    border-radius: {px:0.625};
    padding: {px:0.375};
}
QLineEdit#selectSearch {
    margin-bottom: {px:0.375};
}
QListView#selectList {
    background: transparent;
    color: {text};
    border: none;
    outline: none;
}
QLabel#selectNoResults {
    color: {textMuted};
    padding: {px:1} {px:0.75};
}

QLabel#viewTitle {
    color: {text};
    font-size: {px:1.875};
    font-weight: 700;
}
QLabel#viewSubtitle {
    color: {textMuted};
    font-size: {px:0.9375};
    margin-top: {px:0.25};
}
QLabel#sectionTitle {
    color: {text};
    font-size: {px:1.125};
    font-weight: 600;
}
QLabel#mutedText, QLabel#emptyState {
    color: {textMuted};
}
QLabel#emptyState {
    padding: {px:2} {px:1};
}
QLabel#figureValue {
    color: {text};
    font-size: {px:1.5};
    font-weight: 700;
}
QLabel#negativeFigure, QLabel#positiveFigure {
    font-size: {px:1.5};
    font-weight: 700;
}
QLabel#negativeFigure {
    color: {danger};
}
QLabel#positiveFigure {
    color: {success};
}
QLabel#figureCaption {
    color: {textMuted};
    font-size: {px:0.875};
}
QLabel#figureIcon {
    background: {chosenBackground};
    border-radius: {px:0.5};
    padding: {px:0.625};
}
QLabel#strongText {
    color: {text};
    font-weight: 600;
}
QLabel#positiveText {
    color: {success};
    font-weight: 600;
}
QLabel#negativeText {
    color: {danger};
    font-weight: 600;
}
QLabel#statusPaid, QLabel#statusPartial, QLabel#statusPending {
    border-radius: {px:0.625};
    padding: {px:0.0625} {px:0.5};
    font-size: {px:0.75};
    font-weight: 600;
}
QLabel#statusPaid {
    background: {paidBackground};
    color: {success};
}
QLabel#statusPartial {
    background: {partialBackground};
    color: {warning};
}
QLabel#statusPending {
    background: {pendingBackground};
    color: {danger};
}
QFrame#noticeBar {
    background: {noticeBackground};
    border: {line}px solid {noticeBorder};
    border-radius: {px:0.5};
    padding: {px:0.5} {px:0.75};
}
QFrame#noticeBar QLabel {
    color: {noticeText};
    background: transparent;
}
QFrame#panelBox {
    background: {surfaceRaised};
    border: {line}px solid {border};
    border-radius: {px:0.625};
}
QFrame#panelBox QLabel {
    background: transparent;
}
QFrame#dangerPanel {
    background: {dangerPanelBackground};
    border: {line}px solid {dangerPanelBorder};
    border-radius: {px:0.5};
}
QFrame#dangerPanel QLabel {
    background: transparent;
}
QLabel#dangerHeading {
    color: {dangerPanelHeading};
    font-weight: 600;
}
QLabel#dangerText {
    color: {dangerPanelText};
    font-size: {px:0.875};
}
QPushButton#linkButton {
    background: transparent;
    color: {primary};
    border: {ring}px solid transparent;
    border-radius: {px:0.25};
    font-size: {px:0.875};
    font-weight: 600;
    padding: 0px {px:0.125};
    margin-top: {px:0.25};
    text-align: left;
}
QPushButton#linkButton:hover {
    color: {primaryHover};
    text-decoration: underline;
}
QPushButton#linkButton[keyboardFocus="true"] {
    border-color: {primary};
}
QFrame#datePopup {
    background: {surface};
    border: {line}px solid {popupBorder};
}
QPlainTextEdit#textArea, QComboBox#choiceBox {
    background: {inputBackground};
    color: {text};
    border: {line}px solid {inputBorder};
    border-radius: {px:0.5};
    selection-background-color: {primary};
    selection-color: {onColour};
}
QPlainTextEdit#textArea {
    padding: {fieldPadV}px {fieldPadH}px;
}
QComboBox#choiceBox {
    padding: {boxPadV}px {boxPadH}px;
    /* The list opens under the box, a dozen rows high; the kind that opens over the box measures
       every entry first, a tenth of a second over twenty thousand products. */
    combobox-popup: 0;
}
QPlainTextEdit#textArea:focus, QComboBox#choiceBox:focus {
    border: {ring}px solid {primary};
}
QPlainTextEdit#textArea:focus {
    padding: {fieldPadFocusV}px {fieldPadFocusH}px;
}
QComboBox#choiceBox:focus {
    padding: {boxPadFocusV}px {boxPadFocusH}px;
}
QComboBox#choiceBox::drop-down {
    border: none;
    width: {px:1.5};
}
QComboBox#choiceBox QAbstractItemView {
    background: {surface};
    color: {text};
    border: {line}px solid {popupBorder};
    selection-background-color: {chosenBackground};
    selection-color: {chosenText};
    outline: none;
}
QTableView#dataTable, QTreeView#dataTable {
    background: {surface};
    alternate-background-color: {surfaceRaised};
    color: {text};
    border: none;
    gridline-color: {border};
    selection-background-color: {chosenBackground};
    selection-color: {chosenText};
    outline: none;
}
QTableView#dataTable::item, QTreeView#dataTable::item {
    padding: {px:0.375} {px:0.75};
    border-bottom: {line}px solid {border};
}
QTableView#dataTable QHeaderView::section, QTreeView#dataTable QHeaderView::section {
    background: {surfaceRaised};
    color: {textMuted};
    font-weight: 600;
    font-size: {px:0.8125};
    border: none;
    border-bottom: {line}px solid {border};
    padding: {px:0.5} {px:0.75};
}
QTableView#dataTable QHeaderView::section:hover, QTreeView#dataTable QHeaderView::section:hover {
    color: {text};
}
QListView#recordList {
    background: {surface};
    color: {text};
    border: none;
    outline: none;
}
QListView#recordList::item {
    padding: {px:0.5} {px:0.75};
    border-bottom: {line}px solid {border};
}
QListView#recordList::item:selected {
    background: {chosenBackground};
    color: {chosenText};
}
QListView#recordList::item:hover:!selected {
    background: {surfaceRaised};
}
QListView#customerSuggestions {
    background: {surface};
    color: {text};
    border: {line}px solid {popupBorder};
    border-radius: {px:0.5};
    outline: none;
}
QListView#customerSuggestions::item {
    /* A background of its own makes every entry, not only the chosen one, take the padding. */
    background: transparent;
    padding: {px:0.375} {px:0.75};
}
QListView#customerSuggestions::item:selected {
    background: {chosenBackground};
    color: {chosenText};
}
QListView#customerSuggestions::item:hover:!selected {
    background: {surfaceRaised};
}

QScrollArea#modalScroll QScrollBar:vertical, QListView#selectList QScrollBar:vertical {
    background: transparent;
    border: none;
    width: {px:0.625};
    margin: {px:0.125};
}
QScrollArea#modalScroll QScrollBar::handle:vertical, QListView#selectList QScrollBar::handle:vertical {
    background: {scrollHandle};
    border-radius: {px:0.1875};
    min-height: {px:2};
}
QScrollArea#modalScroll QScrollBar::handle:vertical:hover, QListView#selectList QScrollBar::handle:vertical:hover {
    background: {textMuted};
}
QScrollArea#modalScroll QScrollBar::add-line:vertical, QScrollArea#modalScroll QScrollBar::sub-line:vertical,
QListView#selectList QScrollBar::add-line:vertical, QListView#selectList QScrollBar::sub-line:vertical {
    height: 0px;
    border: none;
    background: none;
}
QScrollArea#modalScroll QScrollBar::add-page:vertical, QScrollArea#modalScroll QScrollBar::sub-page:vertical,
QListView#selectList QScrollBar::add-page:vertical, QListView#selectList QScrollBar::sub-page:vertical {
    background: none;
}

/* Focus reached from the keyboard (FocusRing) gets a ring in the focus colour. The ring's room is
   kept, transparent, while unfocused, so nothing shifts when it appears. */
QWidget#navigationRow, QCheckBox, QRadioButton, QToolButton#reminderBell, QToolButton#paymentReminderClose {
    border: {ring}px solid transparent;
}
QCheckBox, QRadioButton {
    border-radius: {px:0.25};
    padding: 0px {px:0.125};
}
QTableView#dataTable, QTreeView#dataTable, QListView#recordList {
    border: {ring}px solid transparent;
}
QWidget#navigationRow[keyboardFocus="true"], QCheckBox[keyboardFocus="true"], QRadioButton[keyboardFocus="true"],
QToolButton#reminderBell[keyboardFocus="true"], QToolButton#paymentReminderClose[keyboardFocus="true"],
QTableView#dataTable[keyboardFocus="true"], QTreeView#dataTable[keyboardFocus="true"],
QListView#recordList[keyboardFocus="true"] {
    border-color: {primary};
}
QWidget#navigationRow[current="true"][keyboardFocus="true"] {
    border-color: {filledRing};
}
)";

// Writes a colour as style sheet text. An opaque one becomes #rrggbb; that form has no room for
// transparency, so others are written as rgba() with the alpha on the 0 to 255 scale. A primary
// colour at 0.55 from withAlpha(), for example, ends in 140.
QString css(const QColor &colour)
{
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// Takes the colour by value, so the theme's own colour keeps its alpha. The alpha is a fraction
// from 0 (clear) to 1 (opaque), and the colour channels stay as they are.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

// Turns the theme into the widgets' style sheet. It first works out the few measures that depend
// on each other, then fills a table with every named colour and number the template uses, and lets
// expand() put them in along with the {px:factor} sizes. It only builds text:
// ThemeManager::apply() joins the result to the shell's sheet and sets both at once. A name added
// to the template needs an entry here, spelled the same without its braces.
QString WidgetStyles::styleSheet(const Theme &theme)
{
    // A hairline that thickens only at the largest font sizes, and a focus ring one step thicker;
    // fields shrink their padding by the difference so the text does not move when focused.
    const int line = theme.px(1.0 / 16);
    // At small font sizes both measures can come out as the same whole pixel, and focus would then
    // not show. Taking at least line + 1 keeps the ring visibly thicker: with a line of 1 and a
    // second measure of 1, the ring is 2. It also means ring - line, used for the paddings below,
    // is never less than 1.
    const int ring = std::max(line + 1, theme.px(2.0 / 16));
    // The padding of an unfocused field. With a base size of 16 this is 8 above and below and 12
    // at the sides.
    const int fieldPadV = theme.px(0.5);
    const int fieldPadH = theme.px(0.75);
    // A line edit keeps a pixel above and below its text and two beside it that a label does not.
    const int boxPadV = fieldPadV + 1;
    // With the 8 and 12 of a field at base size 16, a box gets 9 and 14, so a select and a line
    // edit standing side by side have the same height and their texts start at the same distance
    // from the edge.
    const int boxPadH = fieldPadH + 2;

    // Keys are the names as they stand between the braces in the template. Inserting a name twice
    // would silently keep the later value.
    QHash<QString, QString> values;
    // Colours go through css(), so a translucent one can be passed just like an opaque one.
    const auto colour = [&values](const char *name, const QColor &value) {
        values.insert(QLatin1String(name), css(value));
    };
    // Numbers are stored without a unit, and the template writes px after the brace, as in
    // {line}px. The {px:factor} sizes bring their own unit, so they stand without one.
    const auto number = [&values](const char *name, int value) {
        values.insert(QLatin1String(name), QString::number(value));
    };

    colour("primary", theme.primary);
    colour("primaryHover", theme.primaryHover);
    // darker(115) divides the brightness by 1.15, so a hover colour with a brightness of 230 goes
    // down to 200. Starting from the hover colour rather than the plain one makes pressing a
    // further step, visible while the pointer is already over the button.
    colour("primaryPressed", theme.primaryHover.darker(115));
    colour("surface", theme.surface);
    colour("surfaceRaised", theme.surfaceRaised);
    colour("border", theme.border);
    colour("window", theme.window);
    colour("text", theme.text);
    colour("textMuted", theme.textMuted);
    colour("danger", theme.danger);
    colour("success", theme.success);
    colour("dangerHover", theme.dangerHover);
    colour("dangerPressed", theme.dangerHover.darker(115));
    colour("secondary", theme.secondary);
    colour("secondaryHover", theme.secondaryHover);
    // The step runs the other way in the dark theme, where a darker grey would sink into the page.
    // lighter(115) takes a brightness of 100 to 115, while darker(108) takes 216 to 200 in the
    // light theme.
    colour("secondaryPressed", theme.isDark ? theme.secondaryHover.lighter(115) : theme.secondaryHover.darker(108));
    // White in both themes, for text on the primary and danger fills and for selected text in the
    // fields. Those fills therefore have to stay dark enough to carry white.
    colour("onColour", QColor(Qt::white));
    // The ring on a filled button has to stand apart from both the fill and the page.
    colour("filledRing", theme.text);
    // In the dark theme fields take the page's colour, which sets them apart from the cards and
    // dialogs they lie on. In the light theme they share the surface colour and rely on their
    // border instead.
    colour("inputBackground", theme.isDark ? theme.window : theme.surface);
    colour("inputBorder", theme.isDark ? theme.border : theme.secondaryHover);
    // The same choice as for the fields, under a name of its own so that popups can change without
    // them.
    colour("popupBorder", theme.isDark ? theme.border : theme.secondaryHover);
    // Partly clear, so the card's hover border is a softer form of the full primary ring it gets
    // on keyboard focus.
    colour("cardHoverBorder", withAlpha(theme.primary, 0.55));
    colour("chosenBackground", theme.primarySoft);
    // Text on chosenBackground, in the select list, tables and record lists. The dark theme needs
    // a pale colour of its own here; in the light theme the hover shade of the primary colour does
    // the work.
    colour("chosenText", theme.isDark ? QColor(0xE0, 0xF2, 0xFE) : theme.primaryHover);
    // The shell's sheet has a scrollHandle too, with a different value. Each sheet is expanded
    // from its own table before the two are joined, so the names do not clash.
    colour("scrollHandle", theme.secondaryHover);
    colour("warning", theme.warning);
    // The three status badges use one colour twice: at full strength for the text and as a faint
    // tint behind it. The tint lets the row below show through, so it also suits alternate and
    // selected rows. At 0.15 the alpha is written as 38; the dark theme takes a stronger 0.25.
    colour("paidBackground", withAlpha(theme.success, theme.isDark ? 0.25 : 0.15));
    colour("partialBackground", withAlpha(theme.warning, theme.isDark ? 0.25 : 0.15));
    colour("pendingBackground", withAlpha(theme.danger, theme.isDark ? 0.25 : 0.15));
    // The notice bar's background, border and text are chosen together and should be changed
    // together. The light theme has fixed colours for all three, while the dark one tints the
    // warning colour for the background and border and fixes only the text.
    colour("noticeBackground", theme.isDark ? withAlpha(theme.warning, 0.18) : QColor(0xFE, 0xF9, 0xC3));
    colour("noticeBorder", theme.isDark ? withAlpha(theme.warning, 0.5) : QColor(0xFD, 0xE0, 0x47));
    colour("noticeText", theme.isDark ? QColor(0xFE, 0xF0, 0x8A) : QColor(0x85, 0x4D, 0x0E));
    // Built like the notice bar: tints of the danger colour in the dark theme, fixed pale reds in
    // the light one. Heading and text have separate colours, each picked to be read on this
    // background.
    colour("dangerPanelBackground", theme.isDark ? withAlpha(theme.danger, 0.15) : QColor(0xFE, 0xF2, 0xF2));
    colour("dangerPanelBorder", theme.isDark ? withAlpha(theme.danger, 0.45) : QColor(0xFE, 0xCA, 0xCA));
    colour("dangerPanelHeading", theme.isDark ? QColor(0xFC, 0xA5, 0xA5) : QColor(0x99, 0x1B, 0x1B));
    colour("dangerPanelText", theme.isDark ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xB9, 0x1C, 0x1C));
    number("line", line);
    number("ring", ring);
    // The padding of a clickable card at rest. On keyboard focus the card swaps it for a thicker
    // border: with a line of 1 and a ring of 2 that is 1 + 1 before and 2 + 0 after, so its
    // contents stay where they are.
    number("ringExtra", ring - line);
    number("fieldPadV", fieldPadV);
    number("fieldPadH", fieldPadH);
    // Border and padding must add up to the same in both states. At base size 16 that is 1 + 8
    // unfocused and 2 + 7 focused, 9 either way; at the sides 1 + 12 and 2 + 11 both make 13.
    number("fieldPadFocusV", fieldPadV - (ring - line));
    number("fieldPadFocusH", fieldPadH - (ring - line));
    number("boxPadV", boxPadV);
    // The same sum for the boxes: 1 + 9 and 2 + 8 above and below, 1 + 14 and 2 + 13 at the sides.
    // Any new style that thickens a border on focus needs such a pair.
    number("boxPadFocusV", boxPadV - (ring - line));
    number("boxPadH", boxPadH);
    number("boxPadFocusH", boxPadH - (ring - line));

    return expand(QString::fromUtf8(sheetTemplate), theme, values);
}

// Fills in a style sheet template, both for the widgets here and for ThemeManager's shell sheet.
// Names starting with px: are worked out from the theme, so callers do not list them; every other
// name has to be in values.
QString WidgetStyles::expand(const QString &source, const Theme &theme, const QHash<QString, QString> &values)
{
    // A copy, since the caller's table is const and the sizes found in the source are added to it.
    QHash<QString, QString> filled = values;
    for (const QString &name : TemplateText::placeholderNames(source)) {
        if (name.startsWith(QLatin1String("px:")))
            filled.insert(name, QString::number(theme.px(name.mid(3).toDouble())) + QLatin1String("px"));
        else
            Q_ASSERT_X(values.contains(name), "WidgetStyles::expand", qPrintable(name));
    }
    return TemplateText::expandTemplate(source, filled);
}

// Makes the style sheet look at a widget again. Rules such as [error="true"] or #name are matched
// when a widget is polished, so a property or object name changed afterwards has no effect on its
// looks until this is called. The widget must not be null.
void WidgetStyles::repolish(QWidget *widget)
{
    // Unpolishing first drops what the old rules had set, so the new ones start from a clean
    // widget.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // Tells the widget that its style has changed, upon which QWidget repaints and has its size
    // worked out again, as the new rules may bring another font or padding. sendEvent() delivers
    // before it returns, so the event can live on the stack.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(widget, &styleChange);
}

// Switches a widget to another set of rules by its object name, for example a figure from
// positiveFigure to negativeFigure when its amount drops below zero. Code that finds the widget by
// its object name must look for the new name afterwards.
void WidgetStyles::setStyleName(QWidget *widget, const QString &name)
{
    // Polishing is costly, so a screen that refreshes often can call this each time and pays only
    // for a real change.
    if (widget->objectName() == name)
        return;
    // The name has to change first, as repolish() matches the rules against the name it finds.
    widget->setObjectName(name);
    repolish(widget);
}

// Makes a label that takes its looks from the rules for the given name, such as mutedText or
// sectionTitle. It has no parent yet, so the caller owns it until it is put into a layout or given
// one.
QLabel *WidgetStyles::styledLabel(const QString &name)
{
    auto *label = new QLabel;
    // No repolish() is needed here: a new label is polished before it is first shown, and by then
    // it has its name.
    label->setObjectName(name);
    return label;
}
