// Theme, language and font size. Every change goes to the window's settings store, which applies
// it to the whole window and keeps it; the card follows the store, so a change made anywhere shows here.
#include "settings/ui/AppearanceCard.h"

#include "app/Localisation.h"
#include "app/SettingsStore.h"
#include "app/Theme.h"
#include "app/ui/Button.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QStringList themeNames{QStringLiteral("light"), QStringLiteral("dark")};

QLabel *caption()
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("strongText"));
    return label;
}

void highlight(Button *button, bool current)
{
    button->setVariant(current ? Button::Variant::Primary : Button::Variant::Secondary);
    // Screen readers hear which one is chosen, as the colour shows it.
    button->setAccessibleDescription(current ? QStringLiteral("selected") : QString());
}

void setPixelSize(QLabel *label, int pixels)
{
    label->setStyleSheet(QStringLiteral("font-size: %1px;").arg(pixels));
}

} // namespace

const QList<AppearanceCard::Preset> &AppearanceCard::presets()
{
    static const QList<Preset> list{
        {"fontSmall", "Small", 13},
        {"fontDefault", "Default", 16},
        {"fontLarge", "Large", 19},
        {"fontExtraLarge", "Extra Large", 22},
    };
    return list;
}

int AppearanceCard::smallerPreviewSize(int size)
{
    return std::max(10, size - 2);
}

AppearanceCard::AppearanceCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("appearance"), QStringLiteral("Appearance"), parent),
      m_themeCaption(caption()),
      m_languageCaption(caption()),
      m_fontSizeCaption(caption()),
      m_previewCaption(caption()),
      m_slider(new QSlider(Qt::Horizontal)),
      m_smallA(new QLabel(QStringLiteral("A"))),
      m_largeA(new QLabel(QStringLiteral("A"))),
      m_minimumSize(new QLabel),
      m_currentSize(new QLabel),
      m_maximumSize(new QLabel),
      m_previewLine(new QLabel),
      m_smallerPreviewLine(new QLabel),
      m_previewPanel(new QFrame)
{
    setObjectName(QStringLiteral("appearanceCard"));
    QVBoxLayout *layout = column();

    layout->addWidget(m_themeCaption);
    auto *themeRow = new QHBoxLayout;
    for (const QString &name : themeNames) {
        auto *button = new Button(QString(), Button::Variant::Secondary);
        m_themeButtons.insert(name, button);
        themeRow->addWidget(button, 1);
        connect(button, &QPushButton::clicked, this, [this, name] { settings().setTheme(name); });
    }
    layout->addLayout(themeRow);

    layout->addWidget(m_languageCaption);
    auto *languageRow = new QHBoxLayout;
    for (const LanguageOption &language : Localisation::languages()) {
        // Each language in its own script, so that anyone can find theirs whatever is shown now.
        auto *button = new Button(language.name, Button::Variant::Secondary);
        m_languageButtons.insert(language.code, button);
        languageRow->addWidget(button, 1);
        connect(button, &QPushButton::clicked, this, [this, code = language.code] { settings().setLanguage(code); });
    }
    layout->addLayout(languageRow);

    layout->addWidget(m_fontSizeCaption);
    m_slider->setObjectName(QStringLiteral("fontSizeSlider"));
    m_slider->setRange(SettingsStore::minimumFontSize, SettingsStore::maximumFontSize);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    // Every size applies to the whole window, which restyles every screen: while the knob is
    // dragged only the figures and the preview follow, and the size applies where it is let go.
    // Arrow keys and clicks on the groove apply each step at once.
    m_slider->setTracking(false);
    m_smallA->setObjectName(QStringLiteral("mutedText"));
    m_largeA->setObjectName(QStringLiteral("strongText"));
    auto *sliderRow = new QHBoxLayout;
    sliderRow->addWidget(m_smallA);
    sliderRow->addWidget(m_slider, 1);
    sliderRow->addWidget(m_largeA);
    layout->addLayout(sliderRow);
    m_minimumSize->setObjectName(QStringLiteral("mutedText"));
    m_maximumSize->setObjectName(QStringLiteral("mutedText"));
    m_currentSize->setObjectName(QStringLiteral("strongText"));
    m_minimumSize->setText(QStringLiteral("%1px").arg(SettingsStore::minimumFontSize));
    m_maximumSize->setText(QStringLiteral("%1px").arg(SettingsStore::maximumFontSize));
    auto *scaleRow = new QHBoxLayout;
    scaleRow->addWidget(m_minimumSize);
    scaleRow->addStretch(1);
    scaleRow->addWidget(m_currentSize);
    scaleRow->addStretch(1);
    scaleRow->addWidget(m_maximumSize);
    layout->addLayout(scaleRow);
    connect(m_slider, &QSlider::sliderMoved, this, &AppearanceCard::showSize);
    connect(m_slider, &QSlider::valueChanged, this, [this](int size) { settings().setFontSize(size); });

    // Two by two: the card is half the screen wide, and "Extra Large" in Gujarati at 24 px does
    // not fit four to a row.
    auto *presetGrid = new QGridLayout;
    for (const Preset &preset : presets()) {
        auto *button = new Button(QString(), Button::Variant::Secondary, Button::Size::Small);
        const int index = int(m_presetButtons.size());
        m_presetButtons.insert(preset.size, button);
        presetGrid->addWidget(button, index / 2, index % 2);
        connect(button, &QPushButton::clicked, this, [this, size = preset.size] { settings().setFontSize(size); });
    }
    layout->addLayout(presetGrid);

    m_previewPanel->setObjectName(QStringLiteral("panelBox"));
    auto *previewLayout = new QVBoxLayout(m_previewPanel);
    m_previewCaption->setObjectName(QStringLiteral("mutedText"));
    m_previewLine->setWordWrap(true);
    m_smallerPreviewLine->setWordWrap(true);
    m_previewLine->setObjectName(QStringLiteral("previewText"));
    m_smallerPreviewLine->setObjectName(QStringLiteral("mutedText"));
    previewLayout->addWidget(m_previewCaption);
    previewLayout->addWidget(m_previewLine);
    previewLayout->addWidget(m_smallerPreviewLine);
    layout->addWidget(m_previewPanel);
    layout->addStretch(1);

    // Reading order: themes, languages, the slider, the presets.
    QList<QWidget *> order;
    for (const QString &name : themeNames)
        order.append(m_themeButtons.value(name));
    for (const LanguageOption &language : Localisation::languages())
        order.append(m_languageButtons.value(language.code));
    order.append(m_slider);
    for (const Preset &preset : presets())
        order.append(m_presetButtons.value(preset.size));
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));

    for (Button *button : m_themeButtons.values() + m_languageButtons.values() + m_presetButtons.values())
        button->installEventFilter(this);

    SettingsStore &store = settings();
    connect(&store, &SettingsStore::themeChanged, this, &AppearanceCard::showState);
    connect(&store, &SettingsStore::languageChanged, this, &AppearanceCard::showState);
    connect(&store, &SettingsStore::fontSizeChanged, this, &AppearanceCard::showState);
    retranslate();
    showState();
}

void AppearanceCard::reload()
{
    showState();
}

void AppearanceCard::retranslate()
{
    SettingsCard::retranslate();
    m_themeCaption->setText(t(QStringLiteral("theme"), QStringLiteral("Theme")));
    m_themeButtons.value(QStringLiteral("light"))->setText(t(QStringLiteral("light"), QStringLiteral("Light")));
    m_themeButtons.value(QStringLiteral("dark"))->setText(t(QStringLiteral("dark"), QStringLiteral("Dark")));
    // Said in all three languages, so that whoever cannot read the current one still finds it.
    m_languageCaption->setText(QStringLiteral("Language / ભાષા / भाषा"));
    m_fontSizeCaption->setText(t(QStringLiteral("fontSize"), QStringLiteral("Font Size")));
    m_slider->setAccessibleName(m_fontSizeCaption->text());
    for (const Preset &preset : presets())
        m_presetButtons.value(preset.size)
            ->setText(t(QString::fromLatin1(preset.key), QString::fromLatin1(preset.english)));
    m_previewCaption->setText(t(QStringLiteral("preview"), QStringLiteral("Preview")));
    m_previewLine->setText(
        t(QStringLiteral("previewText"), QStringLiteral("The quick brown fox jumps over the lazy dog")));
    m_smallerPreviewLine->setText(
        t(QStringLiteral("previewSmallText"), QStringLiteral("This is how smaller text will look")));
    keepButtonTextsWhole();
}

void AppearanceCard::keepButtonTextsWhole()
{
    const QList<Button *> buttons = m_themeButtons.values() + m_languageButtons.values() + m_presetButtons.values();
    for (Button *button : buttons)
        keepTextWhole(button);
}

void AppearanceCard::keepTextWhole(QWidget *button)
{
    // A narrow window squeezes the card, and the style sheet's minimum width would let the layout
    // cut a button's text ("nglis"): each keeps room for its whole text in the current font.
    const int wanted = button->sizeHint().width();
    if (button->minimumWidth() != wanted)
        button->setMinimumWidth(wanted);
}

bool AppearanceCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        keepTextWhole(static_cast<QWidget *>(watched));
    return SettingsCard::eventFilter(watched, event);
}

void AppearanceCard::applyTheme(const Theme &theme)
{
    SettingsCard::applyTheme(theme);
    keepButtonTextsWhole();
    // A filled track up to a round knob, in the theme's colours; the focus ring rings the knob.
    const int knob = theme.px(1.125);
    // The knob overhangs the track by the same whole number of pixels above and below, or the style
    // sheet draws it square.
    const int groove = theme.px(0.375) + (knob - theme.px(0.375)) % 2;
    m_slider->setStyleSheet(QStringLiteral("QSlider#fontSizeSlider { min-height: %1px; background: transparent; }"
                                           "QSlider#fontSizeSlider::groove:horizontal { height: %2px; "
                                           "border-radius: %3px; background: %4; }"
                                           "QSlider#fontSizeSlider::sub-page:horizontal { border-radius: %3px; "
                                           "background: %5; }"
                                           "QSlider#fontSizeSlider::handle:horizontal { width: %6px; height: %6px; "
                                           "margin: -%7px 0; border-radius: %8px; background: #ffffff; "
                                           "border: %9px solid %5; }"
                                           "QSlider#fontSizeSlider::handle:horizontal:focus { border-color: %10; }")
                                .arg(knob + 4)
                                .arg(groove)
                                .arg(groove / 2)
                                .arg(theme.secondaryHover.name(), theme.primary.name())
                                .arg(knob - 4)
                                .arg((knob - groove) / 2)
                                .arg(knob / 2)
                                .arg(2)
                                .arg(theme.text.name()));
    setPixelSize(m_smallA, theme.px(0.75));
    setPixelSize(m_largeA, theme.px(1.25));
    const int padding = theme.px(0.75);
    m_previewPanel->layout()->setContentsMargins(padding, padding, padding, padding);
    m_previewPanel->layout()->setSpacing(theme.px(0.375));
}

void AppearanceCard::showState()
{
    const SettingsStore &store = settings();
    for (auto it = m_themeButtons.cbegin(); it != m_themeButtons.cend(); ++it)
        highlight(it.value(), it.key() == store.theme());
    for (auto it = m_languageButtons.cbegin(); it != m_languageButtons.cend(); ++it)
        highlight(it.value(), it.key() == store.language());
    for (auto it = m_presetButtons.cbegin(); it != m_presetButtons.cend(); ++it)
        highlight(it.value(), it.key() == store.fontSize());
    {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(store.fontSize());
        // Also drops what a drag showed but never applied.
        m_slider->setSliderPosition(store.fontSize());
    }
    showSize(store.fontSize());
}

void AppearanceCard::showSize(int size)
{
    m_currentSize->setText(QStringLiteral("%1px").arg(size));
    setPixelSize(m_previewLine, size);
    setPixelSize(m_smallerPreviewLine, smallerPreviewSize(size));
}
