// NaturalOrder as an SQLite collation, so that SQL sorts design and invoice numbers as the screens do.
#include "data/NaturalCollation.h"

#include "app/NaturalOrder.h"

#include <QString>

#include <sqlite3.h>

namespace {

// Takes the texts as the file stores them, in UTF-8 (lengths in bytes): Qt's decoder is quicker
// than asking SQLite to convert them to UTF-16, which it would do for every comparison.
int compareTexts(void *, int firstBytes, const void *first, int secondBytes, const void *second) noexcept
{
    return NaturalOrder::compare(QString::fromUtf8(static_cast<const char *>(first), firstBytes),
                                 QString::fromUtf8(static_cast<const char *>(second), secondBytes));
}

} // namespace

int NaturalCollation::addTo(sqlite3 *database)
{
    return sqlite3_create_collation_v2(database, NaturalOrder::collationName, SQLITE_UTF8, nullptr, &compareTexts,
                                       nullptr);
}
