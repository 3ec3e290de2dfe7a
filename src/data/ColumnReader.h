// Reads the columns of a result row one after the other, in the order the query names them.
#pragma once

#include "data/SqliteStatement.h"

#include <optional>

class ColumnReader
{
public:
    explicit ColumnReader(const SqliteStatement &statement) : m_statement(statement) {}

    qint64 integer() { return m_statement.integer(m_column++); }
    double real() { return m_statement.real(m_column++); }
    bool flag() { return m_statement.integer(m_column++) != 0; }
    // Text as stored; NULL reads as a null QString, so "no value" and "empty" stay apart.
    QString text()
    {
        const int column = m_column++;
        return m_statement.isNull(column) ? QString() : m_statement.text(column);
    }
    std::optional<qint64> optionalInteger()
    {
        const int column = m_column++;
        if (m_statement.isNull(column))
            return std::nullopt;
        return m_statement.integer(column);
    }
    std::optional<double> optionalReal()
    {
        const int column = m_column++;
        if (m_statement.isNull(column))
            return std::nullopt;
        return m_statement.real(column);
    }
    // An integer column, with a fallback where the row holds NULL.
    qint64 integerOr(qint64 fallback) { return optionalInteger().value_or(fallback); }
    QVariant value() { return m_statement.value(m_column++); }

private:
    const SqliteStatement &m_statement;
    int m_column = 0;
};
