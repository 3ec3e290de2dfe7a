// The one order for texts that people read as labels with numbers in them: design numbers, sizes,
// invoice numbers ("D-2" before "D-10"), in memory and, through the data layer's collation, in SQL.
#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

namespace NaturalOrder {

// The name of the SQLite collation that orders exactly as compare() does, on every connection the
// data layer opens: "ORDER BY design_no COLLATE NATURAL_ORDER". Not plain "NATURAL": that is a join
// keyword to SQLite, and "COLLATE NATURAL" does not parse.
inline constexpr char collationName[] = "NATURAL_ORDER";

// Negative, zero or positive as `a` sorts before, with or after `b`. Runs of digits compare by
// their value, letters without regard to case, under the rules of the "en_IN" locale whatever the
// interface language. Texts that this rule calls equal are ordered by their UTF-16 code units, so
// only identical texts compare equal and the order is total: "A" before "a", "007" before "7". An
// empty text sorts first.
//
// Found with the ICU collation behind Qt on Linux, and pinned down by the tests:
//  - Gujarati (૦-૯) and Devanagari (०-९) digits count by their value: "૨" before "૧૦"; a number
//    in any of these scripts equals the same number in Latin digits ("૬૦૦x૬૦૦" ties "600x600"),
//    and the tie puts Latin first, then Devanagari, then Gujarati.
//  - Leading zeros do not count ("007" ties "7"); a point splits two numbers ("1.5" before
//    "1.10"); numbers come before letters; Latin letters before Devanagari before Gujarati.
//  - Accents count after the base letter ("e" before "é" before "f").
// On Windows Qt may compare through the system's own collation instead; run the tests there before
// relying on these details.
int compare(QStringView a, QStringView b);

inline bool less(QStringView a, QStringView b)
{
    return compare(a, b) < 0;
}

// For sorting many texts at once: each text's key is made once, and two keys compare exactly as
// compare() compares their texts.
class Key
{
public:
    explicit Key(const QString &text);
    int compare(const Key &other) const;
    bool operator<(const Key &other) const { return compare(other) < 0; }

private:
    QString m_text;
    QCollatorSortKey m_key;
};

} // namespace NaturalOrder
