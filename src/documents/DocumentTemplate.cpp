// The markup and the look of a printed document, read from the templates compiled into the core library.
#include "documents/DocumentTemplate.h"

#include "app/TemplateText.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Reads line-based template files once, at construction, into a table of named sections and a
// table of style values, then answers fills from memory. Computed measures are stored in the style
// table under their whole placeholder name, so one expansion handles definitions, fixed values and
// measures alike. Measures must therefore be added before the text naming them is expanded. After
// construction the sections hold only the placeholders that fill() replaces.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT_X(opened, "DocumentTemplate", qPrintable(path));
    if (!opened)
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

} // namespace

DocumentTemplate::DocumentTemplate(const QStringList &markupFiles, const QString &styleFile, double baseFontPixels,
                                   double referenceFontPixels, const QHash<QString, QString> &fixedValues)
    : m_style(fixedValues), m_baseFontPixels(baseFontPixels), m_referenceFontPixels(referenceFontPixels)
{
    for (const QString &path : markupFiles) {
        // Reset for each file, so text ahead of a file's first marker cannot join the last section
        // of the file before.
        QString *section = nullptr;
        for (const QString &line : linesOf(path)) {
            const QString text = line.trimmed();
            if (text.startsWith(QLatin1String("<!--")) && text.endsWith(QLatin1String("-->"))) {
                // Drops the 4 characters of the opening mark and the 3 of the closing one: "<!--
                // #name -->" has 14, so 7 are kept, trimmed to "#name".
                const QString comment = text.mid(4, text.size() - 7).trimmed();
                if (comment.startsWith(QLatin1Char('#'))) {
                    const QString name = comment.mid(1);
                    Q_ASSERT_X(!m_sections.contains(name), "DocumentTemplate", qPrintable(name));
                    // Inserting may move the hash's entries, so the pointer is taken afresh at
                    // each marker.
                    section = &m_sections[name];
                }
                continue;
            }
            Q_ASSERT_X(section || text.isEmpty(), "DocumentTemplate", qPrintable(path));
            if (section)
                *section += text;
        }
    }
    for (const QString &section : std::as_const(m_sections))
        addMeasures(section);

    for (const QString &line : linesOf(styleFile)) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // The first "=" separates name from value, so a value may itself contain one.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        Q_ASSERT_X(equals > 0, "DocumentTemplate", qPrintable(text));
        if (equals <= 0)
            continue;
        const QString value = text.mid(equals + 1).trimmed();
        addMeasures(value);
        // Expanded before it is inserted, so a definition sees only those above it.
        m_style.insert(text.left(equals).trimmed(), TemplateText::expandTemplate(value, m_style));
    }

    // The look and the fixed values are the same for every fill, so they go in once; what is left
    // are the names of the values.
    for (QString &section : m_sections)
        section = TemplateText::expandTemplate(section, m_style);
}

QString DocumentTemplate::fill(const QString &section, const QHash<QString, QString> &values) const
{
    Q_ASSERT_X(m_sections.contains(section), "DocumentTemplate::fill", qPrintable(section));
    // A value sharing a style name would have no effect: the constructor has already replaced that
    // placeholder.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        Q_ASSERT_X(!m_style.contains(it.key()), "DocumentTemplate::fill", qPrintable(it.key()));
    return TemplateText::expandTemplate(m_sections.value(section), values);
}

QString DocumentTemplate::fillIf(const QString &section, const QString &name, const QString &value) const
{
    return value.isEmpty() ? QString() : fill(section, {{name, value}});
}

int DocumentTemplate::scaled(double referencePixels) const
{
    // With a body of 9 px against a reference of 12, 10 gives 7.5 and rounds to 8.
    return std::max(1, int(std::lround(referencePixels * m_baseFontPixels / m_referenceFontPixels)));
}

void DocumentTemplate::addMeasures(const QString &text)
{
    for (const QString &name : TemplateText::placeholderNames(text)) {
        if (name.startsWith(QLatin1String("scale:")))
            m_style.insert(name, QString::number(scaled(name.mid(6).toDouble())));
        else if (name.startsWith(QLatin1String("size:")))
            m_style.insert(name, QStringLiteral("font-size:%1px;").arg(std::max(6, scaled(name.mid(5).toDouble()))));
    }
}
