// Theme, language and font size, applied at once and kept, with a preview of the text size.
#pragma once

#include "settings/ui/SettingsCard.h"

#include <QHash>

class Button;
class QLabel;
class QSlider;

class AppearanceCard : public SettingsCard
{
    Q_OBJECT

public:
    // The four sizes offered beside the slider, with the keys of their names.
    struct Preset
    {
        const char *key;
        const char *english;
        int size;
    };
    static const QList<Preset> &presets();
    // The preview's second line is this much smaller than the base size, but never under 10 px.
    static int smallerPreviewSize(int size);

    explicit AppearanceCard(const ViewContext &context, QWidget *parent = nullptr);

    void reload() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    Button *themeButton(const QString &theme) const { return m_themeButtons.value(theme); }
    Button *languageButton(const QString &code) const { return m_languageButtons.value(code); }
    Button *presetButton(int size) const { return m_presetButtons.value(size); }
    QSlider *slider() const { return m_slider; }
    QLabel *currentSizeLabel() const { return m_currentSize; }
    QLabel *previewLine() const { return m_previewLine; }
    QLabel *smallerPreviewLine() const { return m_smallerPreviewLine; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Highlights the current theme, language and size; `size` is what the slider shows.
    void showState();
    void showSize(int size);
    void keepButtonTextsWhole();
    static void keepTextWhole(QWidget *button);

    QLabel *m_themeCaption;
    QLabel *m_languageCaption;
    QLabel *m_fontSizeCaption;
    QLabel *m_previewCaption;
    QHash<QString, Button *> m_themeButtons;
    QHash<QString, Button *> m_languageButtons;
    QHash<int, Button *> m_presetButtons;
    QSlider *m_slider;
    QLabel *m_smallA;
    QLabel *m_largeA;
    QLabel *m_minimumSize;
    QLabel *m_currentSize;
    QLabel *m_maximumSize;
    QLabel *m_previewLine;
    QLabel *m_smallerPreviewLine;
    QFrame *m_previewPanel;
};
