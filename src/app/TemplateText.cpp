// The one expander of "{name}" placeholders, behind the widget style sheets and the printed documents.
#include "app/TemplateText.h"

#include <QRegularExpression>

namespace {

// Copies a template while swapping each known placeholder for its value, and lists the names a
// text asks for. Both functions run the same pattern, built once on first use, so the names
// reported are exactly those that could be filled.
const QRegularExpression &placeholder()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\{([A-Za-z][A-Za-z0-9]*(?::[0-9.]+)?)\})"));
    return pattern;
}

} // namespace

QString TemplateText::expandTemplate(const QString &source, const QHash<QString, QString> &values)
{
    QString text;
    text.reserve(source.size() + source.size() / 4);
    qsizetype last = 0;
    for (auto it = placeholder().globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.constFind(match.captured(1));
        // `last` stays where it is, so the unfilled placeholder is copied along with the next
        // stretch of text: "{a} {b}" with only a=1 gives "1 {b}".
        if (value == values.constEnd())
            continue;
        text += QStringView(source).mid(last, match.capturedStart() - last);
        text += *value;
        last = match.capturedEnd();
    }
    text += QStringView(source).mid(last);
    return text;
}

QStringList TemplateText::placeholderNames(const QString &source)
{
    QStringList names;
    for (auto it = placeholder().globalMatch(source); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}
