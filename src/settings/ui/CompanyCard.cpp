// The shop's details and logo. The form is a working copy: nothing is stored until it is saved, and
// a failed save leaves every typed value in place.
#include "settings/ui/CompanyCard.h"

#include "app/Localisation.h"
#include "app/SettingsStore.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "customers/GstinCheck.h"
#include "customers/PhoneNumber.h"
#include "main/OperationError.h"
#include "sales/GstStates.h"
#include "sales/ui/StateSelect.h"
#include "settings/LogoImage.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The empty logo place: a dashed box with a picture and "Upload"; pressing it opens the file chooser.
class LogoUploadButton : public QAbstractButton
{
public:
    // Qt::StrongFocus lets the box be reached by Tab as well as by a click, which its place at the
    // head of the card's tab order needs.
    LogoUploadButton()
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // QAbstractButton draws nothing by itself, so the whole look is made here. Focus, hover,
    // press, theme and text() are read afresh on each paint, and nothing about them is kept
    // between paints.
    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = ThemeManager::instance().theme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the box is pulled in to keep the line inside the
        // widget. At 96 pixels wide the path runs from 1.5 to 94.5, and the 2 pixel focus line
        // covers 0.5 to 95.5.
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const qreal radius = theme.px(0.5);
        // Hover changes only the colour, while focus also makes the line solid and thicker, so the
        // two stay distinguishable.
        QPen border(hasFocus() || underMouse() ? theme.primary : theme.textMuted, hasFocus() ? 2 : 1.5);
        border.setStyle(hasFocus() ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(border);
        painter.setBrush(isDown() ? theme.surfaceRaised : Qt::transparent);
        painter.drawRoundedRect(box, radius, radius);

        // A framed picture of a hill under the sun, over the word.
        const QColor ink = underMouse() ? theme.primary : theme.textMuted;
        // All parts of the drawing are fractions of this unit, so it grows with the theme. The
        // frame starts 0.9 units above the centre and is 0.95 tall, which puts its bottom 0.05
        // units below the centre and leaves the lower half for the word.
        const qreal unit = theme.px(1.5);
        const QRectF picture(box.center().x() - unit * 0.6, box.center().y() - unit * 0.9, unit * 1.2, unit * 0.95);
        // The line never gets thinner than one pixel: a unit of 24 gives 2, while a unit of 6
        // would give 0.5 and is raised to 1.
        painter.setPen(QPen(ink, std::max(1.0, unit / 12)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(picture, unit / 8, unit / 8);
        painter.drawEllipse(QPointF(picture.left() + picture.width() * 0.32, picture.top() + picture.height() * 0.32),
                            unit / 10, unit / 10);
        // The hill is an open line from the left edge to the right edge of the frame. It relies on
        // the empty brush set above, since drawPath would otherwise fill the shape as if it were
        // closed.
        QPainterPath hill;
        hill.moveTo(picture.left(), picture.bottom() - picture.height() * 0.1);
        hill.lineTo(picture.left() + picture.width() * 0.45, picture.top() + picture.height() * 0.5);
        hill.lineTo(picture.left() + picture.width() * 0.65, picture.top() + picture.height() * 0.7);
        hill.lineTo(picture.left() + picture.width() * 0.8, picture.top() + picture.height() * 0.55);
        hill.lineTo(picture.right(), picture.bottom() - picture.height() * 0.25);
        painter.drawPath(hill);

        QFont font = painter.font();
        font.setPixelSize(theme.px(0.75));
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(ink);
        // The word starts 0.2 units under the frame and is aligned to the top, so its distance
        // from the picture stays the same whatever the height of the box.
        const QRectF words(box.left(), picture.bottom() + unit * 0.2, box.width(), box.bottom() - picture.bottom());
        painter.drawText(words, Qt::AlignHCenter | Qt::AlignTop, text());
    }

    // The colours depend on underMouse(), so a repaint has to be asked for when the pointer comes
    // in, and again when it leaves.
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }
};

// The label is made without a parent; the layout it is later added to sees to that.
QLabel *mutedLabel()
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("mutedText"));
    return label;
}

// A column that is absent or null comes back as an empty string, so an empty record simply gives
// an empty form.
QString fieldText(const QVariantMap &record, const char *column)
{
    return record.value(QLatin1String(column)).toString();
}

// Returns an empty string when the user cancels. The file patterns are joined on after the
// translated word, so a translation cannot alter them. The filter only narrows what is listed;
// takeLogoFile() still judges the file that was picked.
QString chooseImageFile(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, t(QStringLiteral("companyLogo"), QStringLiteral("Company Logo")),
                                        QString(),
                                        t(QStringLiteral("imageFiles"), QStringLiteral("Images"))
                                            + QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.svg *.ico)"));
}

// A bank branch code: four letters for the bank, a 0, then six letters or digits for the branch.
bool isIfsc(const QString &text)
{
    // The pattern is built once, on first use. It accepts capitals only, so the caller must
    // convert the text first. SBIN0001234 splits into SBIN, 0 and 001234.
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{4}0[A-Z0-9]{6}$"));
    return shape.match(text).hasMatch();
}

// Multi-line texts keep their inner lines as typed; only what trails the last line goes.
QString withoutTrailingSpace(const QString &text)
{
    // Steps back from the end over spaces and line breaks alike. "  First\nSecond \n\n" becomes "
    // First\nSecond", with its leading spaces kept, and a text of nothing but white space becomes
    // empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

// The widgets start without parents or wording. The body sets them up, places them in layouts,
// fixes the tab order and connects the signals; only then do the last three calls give the card
// its texts and stored values.
CompanyCard::CompanyCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("companyInformation"), QStringLiteral("Company Information"), parent),
      m_chooseFile(chooseImageFile),
      m_logoCaption(new QLabel),
      m_upload(new LogoUploadButton),
      m_logoFrame(new QWidget),
      m_logoImage(new QLabel),
      m_remove(new QToolButton),
      m_logoLimit(mutedLabel()),
      m_name(new LabelledInput),
      m_phone(new LabelledInput),
      m_email(new LabelledInput),
      m_gstin(new LabelledInput),
      m_address(new TextArea(3)),
      m_upi(new LabelledInput),
      m_terms(new TextArea(4)),
      m_state(new StateSelect),
      m_bankHeading(new QLabel),
      m_bankName(new LabelledInput),
      m_accountNumber(new LabelledInput),
      m_ifsc(new LabelledInput),
      m_branch(new LabelledInput),
      m_save(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("companyCard"));
    m_logoCaption->setObjectName(QStringLiteral("inputLabel"));
    m_logoCaption->setIndent(0);
    m_logoCaption->setBuddy(m_upload);
    m_logoImage->setObjectName(QStringLiteral("companyLogoImage"));
    m_logoImage->setAlignment(Qt::AlignCenter);
    m_remove->setObjectName(QStringLiteral("companyLogoRemove"));
    m_remove->setText(QStringLiteral("×"));
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setFocusPolicy(Qt::StrongFocus);
    // The picture fills the square; the remove button sits on its corner.
    auto *logoStack = new QGridLayout(m_logoFrame);
    logoStack->setContentsMargins(0, 0, 0, 0);
    // Both widgets share cell 0,0. The remove button is added second, so it lies above the picture
    // and receives the clicks in its corner.
    logoStack->addWidget(m_logoImage, 0, 0);
    logoStack->addWidget(m_remove, 0, 0, Qt::AlignTop | Qt::AlignRight);

    // These hints guide an input method such as an on-screen keyboard. They do not limit what a
    // physical keyboard can type, so save() still has to trim and check the text.
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    m_upi->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Phone and GSTIN get their refusal rules attached here, and save() consults them through
    // FieldCheck::allValid(). The name and the IFSC have no attached rule; save() checks those two
    // itself.
    FieldCheck::attach(m_phone, PhoneNumber::refusal);
    FieldCheck::attach(m_gstin, GstinCheck::refusal);
    m_gstin->lineEdit()->setPlaceholderText(QStringLiteral("22AAAAA0000A1Z5"));
    m_phone->lineEdit()->setPlaceholderText(QStringLiteral("+91 98765 43210"));
    m_email->lineEdit()->setPlaceholderText(QStringLiteral("info@mybusiness.com"));
    m_upi->lineEdit()->setPlaceholderText(QStringLiteral("mybusiness@upi"));
    // The boxes are made with empty captions, which retranslate() fills in.
    m_addressBox = new FieldBox(QString(), m_address);
    m_termsBox = new FieldBox(QString(), m_terms);
    m_state->setObjectName(QStringLiteral("companyState"));
    m_stateBox = new FieldBox(QString(), m_state);
    m_bankHeading->setObjectName(QStringLiteral("sectionTitle"));
    m_accountNumber->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_ifsc->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    m_ifsc->lineEdit()->setPlaceholderText(QStringLiteral("SBIN0001234"));
    m_save->setToolTip(QStringLiteral("Enter"));

    auto *logoColumn = new QVBoxLayout;
    logoColumn->setSpacing(0);
    logoColumn->addWidget(m_logoCaption);
    logoColumn->addWidget(m_upload);
    logoColumn->addWidget(m_logoFrame);
    logoColumn->addWidget(m_logoLimit);
    logoColumn->addStretch(1);

    auto *details = new QGridLayout;
    details->addWidget(m_name, 0, 0, 1, 2);
    details->addWidget(m_phone, 1, 0, Qt::AlignTop);
    details->addWidget(m_email, 1, 1, Qt::AlignTop);
    details->addWidget(m_gstin, 2, 0, Qt::AlignTop);
    details->addWidget(m_upi, 2, 1, Qt::AlignTop);
    details->addWidget(m_stateBox, 3, 0, Qt::AlignTop);
    details->setColumnStretch(0, 1);
    details->setColumnStretch(1, 1);
    // Row 4 holds no widget. It takes up spare height, so the rows above stay together at the top
    // when the logo column is taller.
    details->setRowStretch(4, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(logoColumn);
    top->addLayout(details, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);

    auto *bank = new QGridLayout;
    bank->addWidget(m_bankHeading, 0, 0, 1, 2);
    bank->addWidget(m_bankName, 1, 0, Qt::AlignTop);
    bank->addWidget(m_accountNumber, 1, 1, Qt::AlignTop);
    bank->addWidget(m_ifsc, 2, 0, Qt::AlignTop);
    bank->addWidget(m_branch, 2, 1, Qt::AlignTop);
    bank->setColumnStretch(0, 1);
    bank->setColumnStretch(1, 1);

    QVBoxLayout *layout = column();
    layout->addLayout(top);
    layout->addWidget(m_addressBox);
    layout->addLayout(bank);
    layout->addWidget(m_termsBox);
    layout->addLayout(buttons);

    // Follows the order on screen, with the bank fields between the address and the terms. The
    // upload and remove buttons are both listed although showLogo() shows just one of them, as Tab
    // passes over hidden widgets.
    const QList<QWidget *> readingOrder{m_upload,
                                        m_remove,
                                        m_name->lineEdit(),
                                        m_phone->lineEdit(),
                                        m_email->lineEdit(),
                                        m_gstin->lineEdit(),
                                        m_upi->lineEdit(),
                                        m_state,
                                        m_address,
                                        m_bankName->lineEdit(),
                                        m_accountNumber->lineEdit(),
                                        m_ifsc->lineEdit(),
                                        m_branch->lineEdit(),
                                        m_terms,
                                        m_save};
    // Links each widget to the one before it, so the loop starts at 1: 15 widgets need 14 links.
    // It has to come after the layouts are joined, because setTabOrder() works only for widgets in
    // the same window.
    for (qsizetype i = 1; i < readingOrder.size(); ++i)
        QWidget::setTabOrder(readingOrder.at(i - 1), readingOrder.at(i));

    // The chooser is called through a member, which makes it replaceable. An empty path means the
    // user cancelled, and the present logo then stays.
    connect(m_upload, &QAbstractButton::clicked, this, [this] {
        const QString path = m_chooseFile(window());
        if (!path.isEmpty())
            takeLogoFile(path);
    });
    connect(m_remove, &QToolButton::clicked, this, &CompanyCard::removeLogo);
    connect(m_save, &QPushButton::clicked, this, &CompanyCard::save);
    // Enter in any of the single-line fields saves the card. The address and the terms are left
    // out, since their texts can run over several lines.
    for (LabelledInput *input :
         {m_name, m_phone, m_email, m_gstin, m_upi, m_bankName, m_accountNumber, m_ifsc, m_branch})
        connect(input, &LabelledInput::returnPressed, this, &CompanyCard::save);
    // save() puts error messages on the name and the IFSC, so they are cleared here as soon as the
    // user edits the field, without waiting for the next attempt.
    connect(m_name, &LabelledInput::textEdited, this, [this] { m_name->setError(QString()); });
    connect(m_ifsc, &LabelledInput::textEdited, this, [this] { m_ifsc->setError(QString()); });
    // Every announced change goes through followStoredRecord(), which decides whether the form has
    // to be refilled.
    connect(&settings(), &SettingsStore::companySettingsChanged, this, &CompanyCard::followStoredRecord);

    // The form is filled last, and fill() calls showLogo() again once the stored logo is known.
    retranslate();
    showLogo();
    followStoredRecord();
}

// The comparison is with the record the form was last filled from, not with the text in the
// fields. Unsaved typing therefore survives a reload when the stored record is unchanged, and is
// replaced when it is not.
void CompanyCard::reload()
{
    // The stored record may have been changed by another screen (the first-run setup); reading it
    // announces a change, which refills the form only when the record differs from what it shows.
    settings().loadSettings();
}

void CompanyCard::retranslate()
{
    SettingsCard::retranslate();
    m_logoCaption->setText(t(QStringLiteral("companyLogo"), QStringLiteral("Company Logo")));
    m_upload->setText(t(QStringLiteral("upload"), QStringLiteral("Upload")));
    // Takes the caption set just above, so it must come after it. The accessible name says what is
    // being uploaded, where the button's own text is only "Upload".
    m_upload->setAccessibleName(m_logoCaption->text());
    m_remove->setToolTip(t(QStringLiteral("removeLogo"), QStringLiteral("Remove logo")));
    // The button shows only "×", so the tooltip doubles as the name a screen reader announces. The
    // tooltip has to be set first.
    m_remove->setAccessibleName(m_remove->toolTip());
    m_logoLimit->setText(t(QStringLiteral("logoMaxSize"), QStringLiteral("Max 500KB")));
    m_name->setLabel(t(QStringLiteral("companyName"), QStringLiteral("Company Name")) + QStringLiteral(" *"));
    m_name->setPlaceholderText(t(QStringLiteral("myBusiness"), QStringLiteral("My Business")));
    m_phone->setLabel(t(QStringLiteral("phone"), QStringLiteral("Phone")));
    m_email->setLabel(t(QStringLiteral("email"), QStringLiteral("Email")));
    m_gstin->setLabel(t(QStringLiteral("gstin"), QStringLiteral("GSTIN")));
    m_stateBox->setLabel(t(QStringLiteral("state"), QStringLiteral("State")));
    m_bankHeading->setText(t(QStringLiteral("bankDetails"), QStringLiteral("Bank Details")));
    m_bankName->setLabel(t(QStringLiteral("bankName"), QStringLiteral("Bank Name")));
    m_accountNumber->setLabel(t(QStringLiteral("accountNumber"), QStringLiteral("Account Number")));
    m_ifsc->setLabel(t(QStringLiteral("ifsc"), QStringLiteral("IFSC")));
    m_branch->setLabel(t(QStringLiteral("branch"), QStringLiteral("Branch")));
    m_addressBox->setLabel(t(QStringLiteral("address"), QStringLiteral("Address")));
    m_address->setPlaceholderText(t(QStringLiteral("companyAddressPlaceholder"), QStringLiteral("Company address")));
    m_upi->setLabel(t(QStringLiteral("upiIdForQr"), QStringLiteral("UPI ID (for payment QR code)")));
    // The label is the field's buddy, so a single "&" would be taken for a mnemonic mark.
    m_termsBox->setLabel(t(QStringLiteral("termsForInvoices"), QStringLiteral("Terms & Conditions (for invoices)"))
                             .replace(QLatin1Char('&'), QStringLiteral("&&")));
    // This is only a hint shown in the empty field. If the user types nothing, save() stores empty
    // terms, not these lines.
    m_terms->setPlaceholderText(
        t(QStringLiteral("termsPlaceholder"),
          QStringLiteral("1. Warranty is as per the manufacturer's policy only.\n"
                         "2. Products once sold cannot be returned or exchanged unless defective.\n"
                         "3. Payment due within 15 days from invoice date")));
    // A button shows "&" as the mark of its keyboard mnemonic unless it is doubled.
    m_save->setText(t(QStringLiteral("saveCompanyInfo"), QStringLiteral("Save Company Info"))
                        .replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void CompanyCard::applyTheme(const Theme &theme)
{
    SettingsCard::applyTheme(theme);
    // The upload box and the logo frame get the same size, so swapping one for the other does not
    // shift the layout.
    const int side = theme.px(6);
    m_upload->setFixedSize(side, side);
    m_logoFrame->setFixedSize(side, side);
    // The radius of 0.625 is half the side of 1.25, which makes the button round. %4 appears four
    // times and is replaced everywhere by one arg() call; equal minimum and maximum sizes keep the
    // button from stretching.
    m_remove->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: #ffffff; border: none; "
                                           "border-radius: %2px; font-size: %3px; font-weight: 700; "
                                           "min-width: %4px; max-width: %4px; min-height: %4px; max-height: %4px; }"
                                           "QToolButton:hover { background: %5; }"
                                           "QToolButton:focus { border: 2px solid %6; }")
                                .arg(theme.danger.name())
                                .arg(theme.px(0.625))
                                .arg(theme.px(0.875))
                                .arg(theme.px(1.25))
                                .arg(theme.dangerHover.name(), theme.text.name()));
    m_logoImage->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: %2px; background: %3; }")
                                   .arg(theme.border.name())
                                   .arg(theme.px(0.5))
                                   .arg(theme.isDark ? theme.surfaceRaised.name() : QStringLiteral("#ffffff")));
    m_logoLimit->setStyleSheet(
        QStringLiteral("font-size: %1px; margin-top: %2px;").arg(theme.px(0.75)).arg(theme.px(0.25)));
    // The picture is scaled to a size taken from the theme, so it has to be made again when the
    // theme changes.
    showLogo();
}

// With no stored record an empty map stands in for it. The m_filled flag is needed because that
// empty map could equal an m_filledFrom that was never set, and the first fill would then be
// skipped.
void CompanyCard::followStoredRecord()
{
    const QVariantMap record = settings().companySettings().value_or(QVariantMap());
    if (m_filled && record == m_filledFrom)
        return;
    fill(record);
}

// Overwrites every field, unsaved edits included, so followStoredRecord() calls it only when the
// record is new to the form. The record is remembered for the next comparison.
void CompanyCard::fill(const QVariantMap &record)
{
    m_filledFrom = record;
    m_filled = true;
    m_name->setText(fieldText(record, "name"));
    // An error left by a failed save belongs to the text that has just been replaced, so it goes
    // too; the same holds for the IFSC below.
    m_name->setError(QString());
    m_phone->setText(fieldText(record, "phone"));
    m_email->setText(fieldText(record, "email"));
    m_gstin->setText(fieldText(record, "gstin"));
    m_address->setText(fieldText(record, "address"));
    m_upi->setText(fieldText(record, "upi_id"));
    m_terms->setText(fieldText(record, "terms_conditions"));
    m_bankName->setText(fieldText(record, "bank_name"));
    m_accountNumber->setText(fieldText(record, "bank_account_number"));
    m_ifsc->setText(fieldText(record, "bank_ifsc"));
    m_ifsc->setError(QString());
    m_branch->setText(fieldText(record, "bank_branch"));
    // Without a chosen state the one the GSTIN names is offered; it is stored only when saved.
    const QString stateCode = fieldText(record, "state_code").trimmed();
    // A stored code that byCode() does not know counts as no choice, just like an empty one. The
    // fallback reads the GSTIN of the record, so typing another GSTIN into the form does not move
    // the state. If neither gives a state, the choice is left empty.
    if (GstStates::byCode(stateCode))
        chooseState(stateCode);
    else if (const std::optional<GstState> state = GstStates::ofGstin(fieldText(record, "gstin")))
        chooseState(state->code);
    else
        chooseState(QString());
    // showLogo() must follow each change of m_logoPath, as nothing else brings the picture in line
    // with it.
    m_logoPath = fieldText(record, "logo_path");
    showLogo();
}

void CompanyCard::chooseState(const QString &code)
{
    m_state->setStateCode(code);
}

// An empty code means that no state is chosen; save() stores that as null.
QString CompanyCard::chosenStateCode() const
{
    return m_state->stateCode();
}

// Each refusal returns before m_logoPath is touched, so a bad file leaves the earlier logo in
// place. An accepted file changes only the form until save() writes it.
void CompanyCard::takeLogoFile(const QString &path)
{
    const LogoImage logo = LogoImage::fromFile(path);
    switch (logo.outcome) {
    case LogoImage::Outcome::NotAnImage:
        context().notifier.error(t(QStringLiteral("selectImageFile"), QStringLiteral("Please select an image file")));
        return;
    case LogoImage::Outcome::TooLarge:
        context().notifier.error(
            t(QStringLiteral("imageTooLarge"), QStringLiteral("Image size should be less than 500KB")));
        return;
    case LogoImage::Outcome::Unreadable:
        context().notifier.error(t(QStringLiteral("logoUnreadable"),
                                   QStringLiteral("Could not read the chosen file. Please choose another image.")));
        return;
    case LogoImage::Outcome::Accepted: break;
    }
    // Despite its name, m_logoPath holds the image itself as text, not the place of a file. The
    // logo therefore does not depend on the chosen file staying where it was.
    m_logoPath = logo.dataAddress;
    showLogo();
    context().notifier.success(
        t(QStringLiteral("logoUploaded"), QStringLiteral("Logo uploaded! Click 'Save Company Info' to save.")));
}

void CompanyCard::removeLogo()
{
    // Has to be read before showLogo(), because hiding the button takes the focus away from it.
    // The upload box is visible again by the time it is given the focus, so a keyboard user keeps
    // their place.
    const bool hadFocus = m_remove->hasFocus();
    m_logoPath.clear();
    showLogo();
    if (hadFocus)
        m_upload->setFocus(Qt::OtherFocusReason);
}

// Shows either the upload box or the framed logo, never both, depending on whether m_logoPath is
// empty.
void CompanyCard::showLogo()
{
    const bool hasLogo = !m_logoPath.isEmpty();
    m_upload->setVisible(!hasLogo);
    m_logoFrame->setVisible(hasLogo);
    if (!hasLogo) {
        m_logoImage->clear();
        return;
    }
    QPixmap picture;
    // The image data follows the first comma. In "data:image/png;base64,iVBO" the comma is at
    // index 21, so decoding starts at 22. Without a comma indexOf() gives -1, the picture stays
    // null and the word below is shown instead.
    const qsizetype comma = m_logoPath.indexOf(QLatin1Char(','));
    if (comma > 0)
        picture.loadFromData(QByteArray::fromBase64(QStringView(m_logoPath).mid(comma + 1).toLatin1()));
    // Slightly smaller than the frame, which leaves an even margin around the picture. If px(6) is
    // 96 and px(0.5) is 8, the side is 88, with 4 pixels free on each edge.
    const int side = ThemeManager::instance().theme().px(6) - ThemeManager::instance().theme().px(0.5);
    if (picture.isNull()) {
        // A format this computer cannot draw is still kept; say what is there instead of a picture.
        m_logoImage->setText(t(QStringLiteral("logo"), QStringLiteral("Logo")));
        return;
    }
    // Scales to physical pixels and then marks the picture with the same ratio, so it stays sharp
    // on dense screens. With a side of 88 and a ratio of 2, a 400 by 200 logo becomes 176 by 88
    // and is shown as 88 by 44.
    const qreal ratio = devicePixelRatioF();
    QPixmap scaled = picture.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    m_logoImage->setPixmap(scaled);
}

// Checks the name, then the IFSC, then the attached rules, and stops at the first failure, so the
// user gets one message at a time. Returns true only when the store has taken the values.
bool CompanyCard::save()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        const QString message = t(QStringLiteral("companyNameRequired"), QStringLiteral("Company name is required"));
        m_name->setError(message);
        context().notifier.error(message);
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Capitals are made before the check, so "sbin0001234" is accepted and stored as SBIN0001234.
    // An empty IFSC is allowed, as bank details are optional.
    const QString ifsc = m_ifsc->text().trimmed().toUpper();
    if (!ifsc.isEmpty() && !isIfsc(ifsc)) {
        const QString message =
            t(QStringLiteral("ifscInvalid"), QStringLiteral("IFSC must be 11 characters, like SBIN0001234"));
        m_ifsc->setError(message);
        context().notifier.error(message);
        m_ifsc->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Covers the phone and the GSTIN, whose rules were attached in the constructor. It runs before
    // anything is written, so a refused value never leads to a partial save.
    if (!FieldCheck::allValid(this))
        return false;
    const QString stateCode = chosenStateCode();
    // Sends every field, changed or not, so one the user has emptied overwrites its old value. The
    // account number goes as text, which keeps leading zeros. The address and terms lose only
    // trailing space, while single-line fields are trimmed at both ends.
    const FieldChanges changes{
        {QStringLiteral("name"), name},
        {QStringLiteral("address"), withoutTrailingSpace(m_address->text())},
        {QStringLiteral("phone"), m_phone->text().trimmed()},
        {QStringLiteral("email"), m_email->text().trimmed()},
        {QStringLiteral("gstin"), m_gstin->text().trimmed()},
        {QStringLiteral("logo_path"), m_logoPath},
        {QStringLiteral("upi_id"), m_upi->text().trimmed()},
        {QStringLiteral("terms_conditions"), withoutTrailingSpace(m_terms->text())},
        {QStringLiteral("state_code"), stateCode.isEmpty() ? QVariant() : QVariant(stateCode)},
        {QStringLiteral("bank_name"), m_bankName->text().trimmed()},
        {QStringLiteral("bank_account_number"), m_accountNumber->text().trimmed()},
        {QStringLiteral("bank_ifsc"), ifsc},
        {QStringLiteral("bank_branch"), m_branch->text().trimmed()},
    };
    // Only OperationError is turned into a message here; any other exception passes on to the
    // caller.
    try {
        settings().updateCompanySettings(changes);
    } catch (const OperationError &) {
        // The form keeps every value, so the user can simply try again.
        context().notifier.error(t(QStringLiteral("companySaveFailed"),
                                   QStringLiteral("Could not save the company details. Your changes are still in "
                                                  "the form; please try again.")));
        return false;
    }
    // Reached only when the update did not throw, so success is never reported for values that
    // were not taken.
    context().notifier.success(t(QStringLiteral("companySettingsUpdated"), QStringLiteral("Company settings updated")));
    return true;
}
