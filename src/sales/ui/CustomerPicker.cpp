// The new-sale screen's customer field and its list.
#include "sales/ui/CustomerPicker.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/ThemeManager.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The most customers the list shows for one text; typing more narrows it.
constexpr int shownCustomers = 200;

} // namespace

CustomerPicker::~CustomerPicker()
{
    // The list lives in the window while shown; it goes with the field.
    delete m_list;
}

CustomerPicker::CustomerPicker(QWidget *parent)
    : QWidget(parent), m_field(new LabelledInput), m_list(new QListView), m_entries(new QStandardItemModel(this))
{
    m_field->setObjectName(QStringLiteral("customerSearch"));
    m_list->setObjectName(QStringLiteral("customerSuggestions"));
    m_list->setModel(m_entries);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_field);
    m_field->lineEdit()->installEventFilter(this);

    connect(m_field, &LabelledInput::textEdited, this, [this](const QString &text) {
        showList();
        Q_EMIT textEdited(text);
    });
    connect(m_field, &LabelledInput::returnPressed, this, [this] {
        if (isListShown() && m_list->currentIndex().isValid())
            choose(m_list->currentIndex().row());
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { choose(index.row()); });
}

void CustomerPicker::setCustomers(const QList<Customer> &customers)
{
    m_customers = customers;
    if (isListShown()) {
        fill();
        placeList();
    }
}

void CustomerPicker::setText(const QString &text)
{
    m_field->setText(text);
}

QString CustomerPicker::text() const
{
    return m_field->text();
}

void CustomerPicker::setPlaceholderText(const QString &text)
{
    m_field->setPlaceholderText(text);
}

bool CustomerPicker::isListShown() const
{
    return !m_list->isHidden();
}

void CustomerPicker::showList()
{
    fill();
    placeList();
    if (m_list->isHidden())
        followField(true);
    m_list->show();
    m_list->raise();
}

void CustomerPicker::placeList()
{
    // The list floats over what lies below the field, in the window, so nothing moves under it;
    // framed, so it reads as a list over the form and not as part of it.
    QWidget *top = window();
    if (m_list->parentWidget() != top)
        m_list->setParent(top);
    m_list->ensurePolished();
    const Theme &theme = ThemeManager::instance().theme();
    const int row = std::max(m_list->sizeHintForRow(0), QFontMetrics(m_list->font()).height() + theme.px(0.75));
    const int wanted = row * std::min(8, std::max(1, m_entries->rowCount())) + 2 * m_list->frameWidth();
    const QLineEdit *edit = m_field->lineEdit();
    const QPoint fieldTop = edit->mapTo(top, QPoint(0, 0));
    const int gap = theme.px(0.25);
    // Below the field while it fits in the window; over it where there is more room above, as
    // near the window's foot, so no entry is cut off by the window's edge.
    const int below = top->height() - (fieldTop.y() + edit->height() + gap) - gap;
    const int above = fieldTop.y() - 2 * gap;
    if (wanted <= below || below >= above) {
        m_list->setGeometry(fieldTop.x(), fieldTop.y() + edit->height() + gap, edit->width(),
                            std::max(row, std::min(wanted, below)));
    } else {
        const int height = std::min(wanted, above);
        m_list->setGeometry(fieldTop.x(), fieldTop.y() - gap - height, edit->width(), height);
    }
}

void CustomerPicker::followField(bool follow)
{
    // The page scrolls and the window changes size under an open list: it moves with the field.
    for (QWidget *holder = m_field->lineEdit(); holder; holder = holder->parentWidget()) {
        if (follow)
            holder->installEventFilter(this);
        else if (holder != m_field->lineEdit())
            holder->removeEventFilter(this);
        if (holder->isWindow())
            break;
    }
}

void CustomerPicker::hideList()
{
    if (!m_list->isHidden())
        followField(false);
    m_list->hide();
}

void CustomerPicker::fill()
{
    const QString typed = m_field->text().trimmed();
    m_entries->clear();
    auto *walkIn = new QStandardItem(t(QStringLiteral("walkInCustomer"), QStringLiteral("Walk-in Customer")));
    walkIn->setData(WalkInEntry, KindRole);
    m_entries->appendRow(walkIn);
    QString addNew = t(QStringLiteral("addNewCustomer"), QStringLiteral("Add New Customer"));
    if (!typed.isEmpty())
        addNew += QStringLiteral(" \"") + typed + QLatin1Char('"');
    auto *add = new QStandardItem(QStringLiteral("+ ") + addNew);
    add->setData(AddNewEntry, KindRole);
    m_entries->appendRow(add);
    // Names without regard to case; phones digit for digit.
    const QString folded = typed.toCaseFolded();
    int shown = 0;
    for (const Customer &customer : std::as_const(m_customers)) {
        if (!typed.isEmpty() && !customer.name.toCaseFolded().contains(folded) && !customer.phone.contains(typed))
            continue;
        auto *item = new QStandardItem(customer.phone.isEmpty() ? customer.name
                                                                : customer.name + QStringLiteral("  ·  ") + customer.phone);
        item->setData(CustomerEntry, KindRole);
        item->setData(customer.id, CustomerIdRole);
        m_entries->appendRow(item);
        if (++shown == shownCustomers)
            break;
    }
    // The first customer found is the one Enter takes; with none, walk-in.
    m_list->setCurrentIndex(m_entries->index(m_entries->rowCount() > 2 && !typed.isEmpty() ? 2 : 0, 0));
}

void CustomerPicker::moveCurrent(int step)
{
    if (!isListShown()) {
        showList();
        return;
    }
    const int rows = m_entries->rowCount();
    if (rows == 0)
        return;
    const int current = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : 0;
    m_list->setCurrentIndex(m_entries->index(std::clamp(current + step, 0, rows - 1), 0));
}

void CustomerPicker::choose(int row)
{
    const QModelIndex entry = m_entries->index(row, 0);
    if (!entry.isValid())
        return;
    const QString typed = m_field->text().trimmed();
    hideList();
    switch (entry.data(KindRole).toInt()) {
    case WalkInEntry: Q_EMIT walkInChosen(); break;
    case AddNewEntry: Q_EMIT addNewRequested(typed); break;
    case CustomerEntry: Q_EMIT customerChosen(entry.data(CustomerIdRole).toLongLong()); break;
    default: break;
    }
}

bool CustomerPicker::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isListShown())
        placeList();
    if (watched == m_field->lineEdit()) {
        if (event->type() == QEvent::FocusIn) {
            // The user coming to the field opens the list; the screen placing its first focus
            // there does not cover the card with it.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
                || reason == Qt::ShortcutFocusReason)
                showList();
        } else if (event->type() == QEvent::FocusOut) {
            // A click on the list takes the focus nowhere (the list takes none), so leaving the
            // field really means leaving the picker.
            hideList();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
                moveCurrent(key->key() == Qt::Key_Down ? 1 : -1);
                return true;
            }
            if (key->key() == Qt::Key_Escape && isListShown()) {
                hideList();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerPicker::retranslate()
{
    if (isListShown()) {
        fill();
        placeList();
    }
}
