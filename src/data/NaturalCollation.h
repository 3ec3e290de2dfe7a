// NaturalOrder as an SQLite collation, so that SQL sorts design and invoice numbers as the screens do.
#pragma once

struct sqlite3;

namespace NaturalCollation {

// Registers the collation named NaturalOrder::collationName on the connection; returns SQLite's
// result code. Every connection that may read the shop's schema needs it: once an index uses the
// collation, even an integrity check fails on a connection without it.
int addTo(sqlite3 *database);

} // namespace NaturalCollation
