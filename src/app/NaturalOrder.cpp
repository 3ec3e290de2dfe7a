// The one order for texts that people read as labels with numbers in them.
#include "app/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

namespace {

// A collator must not be shared between threads, and SQL may sort on any thread that runs a
// query: each thread keeps its own, made on first use.
const QCollator &naturalCollator()
{
    thread_local const QCollator collator = [] {
        // Fixed, so that a list keeps its order when the user switches the interface language.
        QCollator made{QLocale(QStringLiteral("en_IN"))};
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

} // namespace

int NaturalOrder::compare(QStringView a, QStringView b)
{
    // Decided here rather than left to the collator, whose rules differ between platforms.
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    const int byRule = naturalCollator().compare(a, b);
    if (byRule != 0)
        return byRule;
    return a.compare(b, Qt::CaseSensitive);
}

NaturalOrder::Key::Key(const QString &text) : m_text(text), m_key(naturalCollator().sortKey(text)) {}

int NaturalOrder::Key::compare(const Key &other) const
{
    // The same steps as NaturalOrder::compare, with the collator's work done once per text.
    if (m_text.isEmpty() || other.m_text.isEmpty())
        return int(!m_text.isEmpty()) - int(!other.m_text.isEmpty());
    const int byRule = m_key.compare(other.m_key);
    return byRule != 0 ? byRule : m_text.compare(other.m_text, Qt::CaseSensitive);
}
