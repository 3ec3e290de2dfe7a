// The markup and the look of a printed document, read from the templates compiled into the core library.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A markup file is HTML cut into named sections: a line "<!-- #name -->" starts one and any other
// line that is only a comment is dropped. Each line is trimmed and joined to the next without a
// break, so markup can be laid out for reading and still come out as compact HTML, where a stray
// blank between tags could show; a space that matters never ends a line.
//
// A style file holds the look, one "name = value" a line ("#" starts a comment): colours, fonts and
// the text styles built from them, each able to use the definitions above it.
//
// Both use measures named at a reference body size, which follow the document's body size:
// "{scale:8}" is 8 px scaled (never below 1 px) and "{size:13}" the declaration "font-size:13px;"
// scaled (never below 6 px, so fine print stays legible on the smallest sheet).
class DocumentTemplate
{
public:
    // The fixed values are the same in every section, such as the names of the images the code
    // hands the document.
    DocumentTemplate(const QStringList &markupFiles, const QString &styleFile, double baseFontPixels,
                     double referenceFontPixels, const QHash<QString, QString> &fixedValues = {});

    // The section with its placeholders filled from the values, the style's definitions, the fixed
    // values and the measures, in one pass: values are never searched for placeholders themselves.
    QString fill(const QString &section, const QHash<QString, QString> &values = {}) const;
    // Empty when the value is empty, else the section filled with it under the given name.
    QString fillIf(const QString &section, const QString &name, const QString &value) const;
    QString style(const QString &name) const { return m_style.value(name); }
    int scaled(double referencePixels) const;

private:
    void addMeasures(const QString &text);

    QHash<QString, QString> m_sections;
    QHash<QString, QString> m_style;
    double m_baseFontPixels;
    double m_referenceFontPixels;
};
