// The screen shown in place of the shop when its data file cannot be used.
#include "main/ui/DataProblemView.h"

#include "app/Localisation.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ThemeManager.h"
#include "documents/Formatting.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The panel's width, in multiples of the font size: wide enough for the four buttons in every
// language at every font size, narrow enough for the advice to read as a paragraph, and within the
// window's smallest width even at the largest font size.
constexpr double panelWidthInEms = 47.5;

QLabel *label(const char *name, QWidget *parent)
{
    auto *result = new QLabel(parent);
    result->setObjectName(QLatin1String(name));
    // The card has a fixed width, so long advice, paths and translations have to wrap and grow
    // downwards.
    result->setWordWrap(true);
    return result;
}

// Problems a backup puts right; the others are put right outside the program (space, rights,
// another program) and only need trying again.
bool restoreHelps(DataFileProblem problem)
{
    // Problems not listed fall to the default and offer no restore. A new problem that a backup
    // would cure has to be added here by hand.
    switch (problem) {
    case DataFileProblem::Empty:
    case DataFileProblem::NotADatabase:
    case DataFileProblem::Damaged:
    case DataFileProblem::Unopenable: return true;
    default: return false;
    }
}

} // namespace

// The buttons start without text; relabel() at the end of the constructor gives them and the
// labels their words.
DataProblemView::DataProblemView(QWidget *parent)
    : QWidget(parent),
      m_title(label("problemTitle", this)),
      m_advice(label("problemAdvice", this)),
      m_fileCaption(label("problemCaption", this)),
      m_file(label("problemFile", this)),
      m_details(label("problemDetails", this)),
      m_backup(label("problemBackup", this)),
      m_restore(new Button(QString(), Button::Variant::Primary, Button::Size::Medium, this)),
      m_openFolder(new Button(QString(), Button::Variant::Secondary, Button::Size::Medium, this)),
      m_retry(new Button(QString(), Button::Variant::Secondary, Button::Size::Medium, this)),
      m_quit(new Button(QString(), Button::Variant::Ghost, Button::Size::Medium, this))
{
    setObjectName(QStringLiteral("dataProblem"));
    // A subclass of QWidget does not paint a style sheet background by itself; this attribute
    // makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    m_restore->setObjectName(QStringLiteral("restoreBackup"));
    m_openFolder->setObjectName(QStringLiteral("openDataFolder"));
    m_retry->setObjectName(QStringLiteral("tryAgain"));
    m_quit->setObjectName(QStringLiteral("quit"));
    // Lets the path, and below it the details, be selected and copied with the mouse, for instance
    // to pass them on when asking for help.
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_title->setAccessibleName(QStringLiteral("problem"));

    auto *card = new Card(this);
    // Turns the width in font sizes into pixels, once now and again whenever a theme is applied,
    // since the font size may have changed. With 16 pixels to the font size, 47.5 comes to 760.
    const auto fitPanel = [card](const Theme &theme) { card->setFixedWidth(theme.px(panelWidthInEms)); };
    fitPanel(ThemeManager::instance().theme());
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, card, fitPanel);
    // The labels and buttons were created as children of the view; adding them to this layout
    // moves them under the card's body.
    auto *content = new QVBoxLayout(card->body());
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(12);
    content->addWidget(m_title);
    content->addWidget(m_advice);
    content->addSpacing(8);
    content->addWidget(m_fileCaption);
    content->addWidget(m_file);
    content->addWidget(m_details);
    content->addWidget(m_backup);
    content->addSpacing(8);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(m_restore);
    actions->addWidget(m_openFolder);
    actions->addWidget(m_retry);
    // The stretch takes up the spare width and so keeps the quit button at the far end, apart from
    // the three that deal with the file.
    actions->addStretch(1);
    actions->addWidget(m_quit);
    content->addLayout(actions);

    auto *outer = new QVBoxLayout(this);
    // One part of the spare height goes above the card and two below, so it sits a little over the
    // middle: of 300 spare pixels, 100 are above and 200 below.
    outer->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(2);

    // The view carries out none of these actions itself. It passes each click on as a signal, and
    // ApplicationHost does the work.
    connect(m_restore, &QPushButton::clicked, this, &DataProblemView::restoreRequested);
    connect(m_openFolder, &QPushButton::clicked, this, &DataProblemView::openFolderRequested);
    connect(m_retry, &QPushButton::clicked, this, &DataProblemView::retryRequested);
    connect(m_quit, &QPushButton::clicked, this, &DataProblemView::quitRequested);
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &DataProblemView::relabel);
    // No verdict has been presented yet, so this fills in provisional words; present() replaces
    // them.
    relabel();
}

QString DataProblemView::problemKey(DataFileProblem problem)
{
    // The result is the ending of a translation key: Locked leads to "dataProblemTitleLocked" and
    // "dataProblemAdviceLocked". Both texts must exist for each ending. None, and any value added
    // without a case, share the words for Unopenable.
    switch (problem) {
    case DataFileProblem::Empty: return QStringLiteral("Empty");
    case DataFileProblem::NotADatabase: return QStringLiteral("NotADatabase");
    case DataFileProblem::Damaged: return QStringLiteral("Damaged");
    case DataFileProblem::ReadOnly: return QStringLiteral("ReadOnly");
    case DataFileProblem::DiskFull: return QStringLiteral("DiskFull");
    case DataFileProblem::Locked: return QStringLiteral("Locked");
    case DataFileProblem::CopyFailed: return QStringLiteral("CopyFailed");
    case DataFileProblem::None:
    case DataFileProblem::Unopenable: break;
    }
    return QStringLiteral("Unopenable");
}

QString DataProblemView::momentText(const QDateTime &moment)
{
    // Used by the screen and by the host's question before a restore, so that the same backup is
    // named by the same words in both.
    return Formatting::screenDateTime(moment);
}

QString DataProblemView::title() const
{
    return m_title->text();
}

void DataProblemView::present(const DataFileVerdict &verdict, const QString &databasePath,
                              const std::optional<QDateTime> &latestBackup)
{
    // Kept in members before relabel() runs, because it reads them, and because a later change of
    // language must write the same facts again without a new call.
    m_verdict = verdict;
    m_path = databasePath;
    m_latestBackup = latestBackup;
    relabel();
    // Both conditions are needed. Damaged with a backup offers the restore; Locked with a backup,
    // or Damaged without one, hides it and makes trying again the main button.
    const bool restore = restoreHelps(verdict.problem) && latestBackup.has_value();
    m_restore->setVisible(restore);
    // The step most likely to help is the one Enter takes.
    m_restore->setVariant(Button::Variant::Primary);
    // Set on every call, since the view is reused: a retry may turn a damaged file into a locked
    // one, and the emphasis has to move with it.
    m_retry->setVariant(restore ? Button::Variant::Secondary : Button::Variant::Primary);
    m_restore->setDefault(restore);
    m_retry->setDefault(!restore);
    (restore ? m_restore : m_retry)->setFocus();
}

void DataProblemView::relabel()
{
    // Every visible text is set in this method, both for a new verdict and for a new language.
    // Text set elsewhere would stay in the old language.
    const QString key = problemKey(m_verdict.problem);
    m_title->setText(t(QStringLiteral("dataProblemTitle") + key));
    m_advice->setText(t(QStringLiteral("dataProblemAdvice") + key));
    m_fileCaption->setText(t(QStringLiteral("dataProblemFile")));
    // Qt keeps paths with forward slashes; on Windows this shows them with backslashes, as the
    // user knows them.
    m_file->setText(QDir::toNativeSeparators(m_path));
    // The detail is added as it came, with only the caption before it translated. Without a detail
    // the label is emptied and hidden, so that no lone caption or gap is left.
    m_details->setText(m_verdict.detail.isEmpty()
                           ? QString()
                           : t(QStringLiteral("dataProblemDetails")) + QStringLiteral(": ") + m_verdict.detail);
    m_details->setVisible(!m_verdict.detail.isEmpty());
    // Says outright that there is no backup yet, which also explains why the restore button is
    // absent.
    m_backup->setText(m_latestBackup ? t(QStringLiteral("latestBackup")).arg(momentText(*m_latestBackup))
                                     : t(QStringLiteral("noBackupYet")));
    // Given its text even while hidden, so that it is ready when present() shows it.
    m_restore->setText(t(QStringLiteral("restoreLatestBackup")));
    m_openFolder->setText(t(QStringLiteral("openDataFolder")));
    m_retry->setText(t(QStringLiteral("tryAgain")));
    m_quit->setText(t(QStringLiteral("quit")));
}
