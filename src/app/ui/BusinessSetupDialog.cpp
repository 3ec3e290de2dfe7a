// The first-run dialog: the shop's details, then the offer of the quick tour.
#include "app/ui/BusinessSetupDialog.h"

#include "app/Localisation.h"
#include "app/Notifier.h"
#include "app/SettingsStore.h"
#include "app/Store.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/QuickTour.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "customers/GstinCheck.h"
#include "customers/PhoneNumber.h"
#include "main/KeyValueStore.h"
#include "main/OperationError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One of the three pictures of what the shop can do now; decoration, so it takes no focus.
class DecorationTile : public QWidget
{
public:
    // `icon` names one of the sidebar's drawings, so the tiles look like the screens they stand for.
    DecorationTile(const QString &icon, QLabel *caption) : m_icon(icon)
    {
        auto *symbolLabel = new QLabel;
        symbolLabel->setAlignment(Qt::AlignCenter);
        symbolLabel->setObjectName(QStringLiteral("setupTileSymbol"));
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        caption->setObjectName(QStringLiteral("strongText"));
        // Adding the labels to the layout makes them children of the tile, the caption as well,
        // whose text the dialog goes on setting.
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(symbolLabel);
        layout->addWidget(caption);
        m_symbol = symbolLabel;
    }

    // The symbol stays blank until the first call, which the dialog's constructor makes through
    // its own applyTheme(). At base size 16 the padding is 12, the spacing 4 and the symbol 28
    // pixels.
    void applyTheme(const Theme &theme)
    {
        const int padding = theme.px(0.75);
        layout()->setContentsMargins(padding, padding, padding, padding);
        layout()->setSpacing(theme.px(0.25));
        const int size = theme.px(1.75);
        // The colour is part of the finished picture, so each change of theme has to draw it anew.
        m_symbol->setPixmap(ThemeManager::navigationIcon(m_icon, theme.primary, size).pixmap(size, size));
        // The background is painted from the current theme, and a change of colours alone may
        // leave the geometry as it was, so the repaint is asked for here.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = ThemeManager::instance().theme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.border, 1));
        painter.setBrush(theme.isDark ? theme.surfaceRaised : theme.primarySoft);
        const qreal radius = theme.px(0.625);
        // A pen 1 pixel wide is centred on its path. The inset of half a pixel puts the outline of
        // a 100 pixel wide tile at 0.5 to 99.5, so the border covers whole pixels and is not cut
        // off at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    QString m_icon;
    QLabel *m_symbol;
};

// The trimmed text, or null when nothing is left, so that an emptied field clears the stored value.
// A button shows "&" as the mark of its keyboard mnemonic unless it is doubled.
QString buttonText(QString text)
{
    // "Save & Continue" becomes "Save && Continue", which the button shows with a single "&".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A field of nothing but spaces counts as empty. save() tests the result with isNull() to find an
// emptied field, and passes the same null on as the value of a column to clear.
QVariant optionalText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

} // namespace

// Only the exact text "true" counts as done. Both save() and skip() write it, and so does the root
// when the data file already holds a shop.
bool BusinessSetupDialog::isDone(const KeyValueStore &store)
{
    return store.getItem(doneKey) == QStringLiteral("true");
}

// Builds both pages and all four buttons at once; later steps only hide and show them. Widgets
// made here without a parent get one when they are added to a layout of the dialog.
BusinessSetupDialog::BusinessSetupDialog(SettingsStore &settings, Notifier &notifier, KeyValueStore &persistentStore,
                                         QWidget *window)
    : ModalDialog(window),
      m_settings(settings),
      m_notifier(notifier),
      m_store(persistentStore),
      m_form(new QWidget),
      m_summary(new QWidget),
      m_subtitle(new QLabel),
      m_name(new LabelledInput),
      m_phone(new LabelledInput),
      m_email(new LabelledInput),
      m_address(new TextArea(2)),
      m_gstin(new LabelledInput),
      m_upi(new LabelledInput),
      m_savedText(new QLabel),
      m_skip(new Button(QString(), Button::Variant::Secondary)),
      m_save(new Button(QString(), Button::Variant::Primary)),
      m_noTour(new Button(QString(), Button::Variant::Secondary)),
      m_tour(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("businessSetupDialog"));
    setDialogSize(Size::Large);
    m_address->setObjectName(QStringLiteral("textArea"));
    m_addressBox = new FieldBox(QString(), m_address);
    // The hints only guide on-screen keyboards and input methods and do not refuse other
    // characters. Phone and GSTIN get real checks below, which save() asks for through
    // FieldCheck::allValid().
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    m_upi->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    FieldCheck::attach(m_phone, PhoneNumber::refusal);
    FieldCheck::attach(m_gstin, GstinCheck::refusal);
    m_subtitle->setObjectName(QStringLiteral("mutedText"));
    m_subtitle->setWordWrap(true);
    m_savedText->setObjectName(QStringLiteral("mutedText"));
    m_savedText->setWordWrap(true);
    m_savedText->setAlignment(Qt::AlignCenter);
    m_save->setToolTip(QStringLiteral("Enter"));
    m_tour->setToolTip(QStringLiteral("Enter"));

    // Page 1: name and address across the whole width, the others in pairs.
    auto *fields = new QGridLayout(m_form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(m_subtitle, 0, 0, 1, 2);
    fields->addWidget(m_name, 1, 0, 1, 2);
    // Top alignment keeps the two inputs of a pair level when one of them grows taller than the
    // other.
    fields->addWidget(m_phone, 2, 0, Qt::AlignTop);
    fields->addWidget(m_email, 2, 1, Qt::AlignTop);
    fields->addWidget(m_addressBox, 3, 0, 1, 2);
    fields->addWidget(m_gstin, 4, 0, Qt::AlignTop);
    fields->addWidget(m_upi, 4, 1, Qt::AlignTop);
    fields->setColumnStretch(0, 1);
    fields->setColumnStretch(1, 1);
    // The empty row 5 takes the spare height, so the fields stay packed together at the top.
    fields->setRowStretch(5, 1);

    // Page 2: what was done and what comes next.
    auto *summaryLayout = new QVBoxLayout(m_summary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->addWidget(m_savedText);
    auto *tiles = new QHBoxLayout;
    // The order must match the captions in retranslate(), which are assigned by position; the
    // "dashboard" drawing stands above the caption for reports.
    for (const QString &icon : {QStringLiteral("products"), QStringLiteral("sales"), QStringLiteral("dashboard")}) {
        auto *caption = new QLabel;
        auto *tile = new DecorationTile(icon, caption);
        m_tileCaptions.append(caption);
        m_tiles.append(tile);
        tiles->addWidget(tile, 1);
    }
    summaryLayout->addLayout(tiles);
    summaryLayout->addStretch(1);

    // The explicit hide keeps this page closed when the dialog opens, since a child never hidden
    // by hand is shown along with its parent. isOnSummaryPage() reads this very state.
    m_summary->hide();
    auto *bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_form);
    bodyLayout->addWidget(m_summary);

    // Each page uses one button on the left (skip or no tour) and one on the right (save or tour),
    // so swapping the pairs leaves both places filled.
    auto *buttons = new QHBoxLayout(footer());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_skip);
    buttons->addWidget(m_noTour);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_tour);
    m_noTour->hide();
    m_tour->hide();
    // Once every field is in the dialog: the tab order is the reading order, fields before buttons.
    const QList<QWidget *> readingOrder{m_name->lineEdit(),
                                        m_phone->lineEdit(),
                                        m_email->lineEdit(),
                                        m_address,
                                        m_gstin->lineEdit(),
                                        m_upi->lineEdit(),
                                        m_skip,
                                        m_noTour,
                                        m_save,
                                        m_tour};
    // setTabOrder() links two widgets at a time, so the loop chains neighbours: name to phone,
    // phone to email and so on. Tab passes over whichever buttons are hidden.
    for (qsizetype i = 1; i < readingOrder.size(); ++i)
        QWidget::setTabOrder(readingOrder.at(i - 1), readingOrder.at(i));

    connect(m_skip, &QPushButton::clicked, this, &BusinessSetupDialog::skip);
    connect(m_save, &QPushButton::clicked, this, &BusinessSetupDialog::save);
    connect(m_tour, &QPushButton::clicked, this, &BusinessSetupDialog::startTour);
    connect(m_noTour, &QPushButton::clicked, this, &BusinessSetupDialog::closeWithoutTour);
    // Only the close button reaches this: Escape and the backdrop are ignored below.
    setCloseHandler([this] { skip(); });
    // Enter does what the main button of the current page does, as the tooltips of those two
    // buttons say.
    setEnterHandler([this] {
        if (isOnSummaryPage())
            startTour();
        else
            save();
    });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &BusinessSetupDialog::retranslate);
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &BusinessSetupDialog::applyTheme);
    // The signals above report only later changes, so the first look, texts and stored details are
    // put in here, once every widget they touch exists.
    applyTheme();
    retranslate();
    prefill();
}

// Needs no dialog, so the root can ask before it builds one. Missing details, a missing name and a
// name of spaces all count as no shop.
bool BusinessSetupDialog::holdsShopDetails(const std::optional<QVariantMap> &details)
{
    // A shop is set up once it has a name of its own: the setup only ever writes one, and every bill
    // prints it. The name a new data file starts with is a placeholder, not the shop's.
    const QString name = details ? details->value(QStringLiteral("name")).toString().trimmed() : QString();
    return !name.isEmpty() && name != SettingsStore::placeholderShopName;
}

// Runs when the dialog is built and again in save() after the write, so the fields then show what
// was really stored. It overwrites whatever is in them.
void BusinessSetupDialog::prefill()
{
    // What the data file already holds (a copied database, a lost interface store, a half-done
    // setup) is shown to be kept or changed, never silently replaced by empty fields.
    m_settings.loadSettings();
    const QVariantMap details = m_settings.companySettings().value_or(QVariantMap());
    for (const auto &[column, field] : detailFields()) {
        const QString stored = details.value(column).toString();
        // The placeholder name is shown as an empty field, which save() refuses, so the user has
        // to enter a name before going on.
        field.setText(column == QLatin1String("name") && stored == SettingsStore::placeholderShopName ? QString()
                                                                                                      : stored);
    }
}

// Pairs each settings column with functions that read a field's text, set it and give its label,
// so prefill() and save() can walk one list whether the field is a LabelledInput or a TextArea. A
// detail added here is both loaded and saved. The functions hold plain widget pointers and must
// not be kept beyond the life of the dialog.
QList<std::pair<QString, BusinessSetupDialog::DetailField>> BusinessSetupDialog::detailFields() const
{
    const auto input = [](LabelledInput *in) {
        return DetailField{[in] { return in->text(); }, [in](const QString &text) { in->setText(text); },
                           [in] { return in->label(); }};
    };
    TextArea *address = m_address;
    FieldBox *addressBox = m_addressBox;
    return {{QStringLiteral("name"), input(m_name)},
            {QStringLiteral("phone"), input(m_phone)},
            {QStringLiteral("email"), input(m_email)},
            {QStringLiteral("address"), DetailField{[address] { return address->text(); },
                                                    [address](const QString &text) { address->setText(text); },
                                                    [addressBox] { return addressBox->label(); }}},
            {QStringLiteral("gstin"), input(m_gstin)},
            {QStringLiteral("upi_id"), input(m_upi)}};
}

// Which page is showing is the only record of the step reached. isHidden() tells whether the page
// itself was hidden; isVisible() would also be false whenever the dialog as a whole is not on
// screen, as during construction.
bool BusinessSetupDialog::isOnSummaryPage() const
{
    return !m_summary->isHidden();
}

// Checks the fields, asks about emptied details, writes, and moves on to the summary. Returns true
// only when the details were stored; on false the page does not change.
bool BusinessSetupDialog::save()
{
    // Enter calls save() without going through the button, so disabling the button alone would not
    // stop a second run.
    if (m_saving || isOnSummaryPage())
        return false;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_notifier.error(t(QStringLiteral("businessNameRequired"), QStringLiteral("Business name is required")));
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!FieldCheck::allValid(this))
        return false;
    // A stored detail left empty here is cleared only when the user says so.
    m_settings.loadSettings();
    // Loaded again just before the comparison, so that it is made with what is stored now and not
    // with what prefill() found when the dialog opened.
    const QVariantMap stored = m_settings.companySettings().value_or(QVariantMap());
    FieldChanges changes{{QStringLiteral("name"), name}};
    QStringList emptied;
    QStringList emptiedColumns;
    for (const auto &[column, field] : detailFields()) {
        if (column == QLatin1String("name"))
            continue;
        const QVariant typed = optionalText(field.text());
        // An emptied field with a stored value is set aside for the question below. One that is
        // empty with nothing stored goes into the changes as null, since nothing can be lost.
        if (typed.isNull() && !stored.value(column).toString().trimmed().isEmpty()) {
            emptied.append(field.label());
            emptiedColumns.append(column);
            continue;
        }
        changes.append({column, typed});
    }
    // One question covers all the emptied fields, naming them by label, while the matching columns
    // are kept for the write. On No they stay out of the changes, the other details are still
    // saved, and prefill() puts the stored texts back into the fields.
    if (!emptied.isEmpty()
        && MessageBoxes::confirm(this, t(QStringLiteral("setupClearStoredDetails"),
                                         QStringLiteral("These details are stored but were left empty: %1. Clear "
                                                        "them? Choose No to keep what is stored."))
                                           .arg(emptied.join(QStringLiteral(", "))))) {
        for (const QString &column : std::as_const(emptiedColumns))
            changes.append({column, QVariant()});
    }
    // Set before retranslate(), which reads it to put "Saving..." on the button.
    m_saving = true;
    m_save->setEnabled(false);
    retranslate();
    bool saved = false;
    try {
        // An OperationError from the write or from the reading back leaves the form open and the
        // done mark unset.
        m_settings.updateCompanySettings(changes);
        prefill(); // reads the details back as stored
        saved = true;
    } catch (const OperationError &) {
        m_notifier.error(t(QStringLiteral("setupSaveFailed"), QStringLiteral("Failed to save. Please try again.")));
    }
    // Reset before the result is looked at, so that the user can try again after a failure.
    m_saving = false;
    m_save->setEnabled(true);
    retranslate();
    if (!saved)
        return false;
    // Written only after the details are stored, so a failed save does not count as a finished
    // setup.
    m_store.setItem(doneKey, QStringLiteral("true"));
    showSummaryPage();
    return true;
}

void BusinessSetupDialog::showSummaryPage()
{
    m_form->hide();
    m_summary->show();
    for (QWidget *button : {static_cast<QWidget *>(m_skip), static_cast<QWidget *>(m_save)})
        button->hide();
    m_noTour->show();
    m_tour->show();
    // Has to follow the showing of the summary, because the title is chosen by isOnSummaryPage().
    retranslate();
    // The save button that may have held the focus is hidden now, so the focus moves to the main
    // button of this page.
    m_tour->setFocus(Qt::OtherFocusReason);
}

// Typed details are dropped, but the setup still counts as done and is not offered at the next
// start. The close button leads here from the summary page too, where the mark is already set and
// writing it again changes nothing.
void BusinessSetupDialog::skip()
{
    m_store.setItem(doneKey, QStringLiteral("true"));
    finish();
}

// The dialog is hidden before the tour is requested, so the tour does not start underneath it. The
// root answers finished() with deleteLater(), which waits for the event loop, so the object still
// exists for the second signal. If the tour was done before, the button only closes the dialog.
void BusinessSetupDialog::startTour()
{
    const bool offerTour = !QuickTour::isDone(m_store);
    finish();
    if (offerTour)
        Q_EMIT tourRequested();
}

// Leaves the tour's own done mark as it is; declining here does not record the tour as taken.
void BusinessSetupDialog::closeWithoutTour()
{
    finish();
}

// skip(), startTour() and closeWithoutTour() all end here. The dialog does not delete itself: that
// is left to whoever is connected to finished().
void BusinessSetupDialog::finish()
{
    hide();
    Q_EMIT finished();
}

void BusinessSetupDialog::keyPressEvent(QKeyEvent *event)
{
    // The setup is left only by its own buttons; Escape must not lose what was typed. Once saved,
    // nothing typed is at stake and Escape declines the tour.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key and returning keeps Escape from both the parent widget and the base
        // class, on either page.
        event->accept();
        if (isOnSummaryPage())
            closeWithoutTour();
        return;
    }
    ModalDialog::keyPressEvent(event);
}

void BusinessSetupDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Nor does a click beside the panel close it.
    event->accept();
}

void BusinessSetupDialog::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    // The casts hold because the constructor gave the form a grid and the summary a vertical box;
    // a different layout there needs a change here. At base size 16 the spacings are 16, 10 and 20
    // pixels.
    auto *fields = static_cast<QGridLayout *>(m_form->layout());
    fields->setHorizontalSpacing(theme.px(1));
    fields->setVerticalSpacing(theme.px(0.625));
    auto *summaryLayout = static_cast<QVBoxLayout *>(m_summary->layout());
    summaryLayout->setSpacing(theme.px(1.25));
    for (QWidget *tile : std::as_const(m_tiles))
        static_cast<DecorationTile *>(tile)->applyTheme(theme);
    // The label of the name field carries the theme's danger colour inside its text, so a new
    // theme means new texts as well.
    retranslate();
}

// Sets each text anew from the current language, theme, page and saving state, and so is called
// whenever one of these changes. What the user typed is left alone.
void BusinessSetupDialog::retranslate()
{
    const Theme &theme = ThemeManager::instance().theme();
    closeButton()->setToolTip(t(QStringLiteral("skipSetup"), QStringLiteral("Skip setup")));
    closeButton()->setAccessibleName(closeButton()->toolTip());
    if (isOnSummaryPage())
        setTitle(t(QStringLiteral("setupAllSet"), QStringLiteral("You're all set! 🎉")));
    else
        setTitle(t(QStringLiteral("setupYourBusiness"), QStringLiteral("Set Up Your Business")));
    m_subtitle->setText(
        t(QStringLiteral("setupSubtitle"), QStringLiteral("This info will appear on your invoices and reports")));
    // The red mark of a required field, in the theme's colour of errors.
    m_name->setLabel(QStringLiteral("%1 <span style=\"color:%2\">*</span>")
                         .arg(t(QStringLiteral("businessName"), QStringLiteral("Business Name")).toHtmlEscaped(),
                              theme.danger.name()));
    // The label now holds markup, so its format is fixed to rich text. The translated words were
    // escaped, so a "<" or "&" in them is shown as a plain character.
    m_name->labelWidget()->setTextFormat(Qt::RichText);
    m_name->setPlaceholderText(
        t(QStringLiteral("businessNamePlaceholder"), QStringLiteral("e.g. Shree Ambica Marble & Granite")));
    m_phone->setLabel(t(QStringLiteral("phone"), QStringLiteral("Phone")));
    m_phone->setPlaceholderText(QStringLiteral("+91 XXXXX XXXXX"));
    m_email->setLabel(t(QStringLiteral("email"), QStringLiteral("Email")));
    m_email->setPlaceholderText(QStringLiteral("shop@example.com"));
    m_addressBox->setLabel(t(QStringLiteral("address"), QStringLiteral("Address")));
    m_address->setPlaceholderText(t(QStringLiteral("shopAddressPlaceholder"), QStringLiteral("Shop address...")));
    m_gstin->setLabel(t(QStringLiteral("gstin"), QStringLiteral("GSTIN")));
    m_gstin->setPlaceholderText(QStringLiteral("22AAAAA0000A1Z5"));
    m_upi->setLabel(t(QStringLiteral("upiId"), QStringLiteral("UPI ID")));
    m_upi->setPlaceholderText(QStringLiteral("shopname@upi"));
    m_skip->setText(t(QStringLiteral("skipForNow"), QStringLiteral("Skip for now")));
    m_save->setText(buttonText(m_saving ? t(QStringLiteral("saving"), QStringLiteral("Saving..."))
                                        : t(QStringLiteral("saveAndContinue"), QStringLiteral("Save & Continue"))));
    m_savedText->setText(
        t(QStringLiteral("setupSavedText"),
          QStringLiteral("Your business details have been saved. Would you like a quick tour of the app?")));
    // One caption for each tile, in the order the constructor made them. A further tile needs a
    // further entry, or the loop would read past the end of this list.
    const QStringList captions{t(QStringLiteral("products"), QStringLiteral("Products")),
                               t(QStringLiteral("sales"), QStringLiteral("Sales")),
                               t(QStringLiteral("reports"), QStringLiteral("Reports"))};
    for (int i = 0; i < m_tileCaptions.size(); ++i)
        m_tileCaptions.at(i)->setText(captions.at(i));
    m_tour->setText(t(QStringLiteral("startQuickTour"), QStringLiteral("Start Quick Tour")));
    m_noTour->setText(t(QStringLiteral("skipTourGoToDashboard"), QStringLiteral("Skip tour, go to dashboard")));
}
