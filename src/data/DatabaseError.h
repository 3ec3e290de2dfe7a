// A failure reported by SQLite: its message text and its extended result code.
#pragma once

#include "main/OperationError.h"

class DatabaseError : public OperationError
{
public:
    static constexpr int uniqueConstraintCode = 2067; // SQLITE_CONSTRAINT_UNIQUE

    explicit DatabaseError(const QString &message, int extendedCode = 0)
        : OperationError(message), m_extendedCode(extendedCode)
    {}

    int extendedCode() const noexcept { return m_extendedCode; }

    // Duplicate names are told apart from other failures by the text or by the extended code.
    bool isUniqueViolation() const { return isUniqueViolation(message(), m_extendedCode); }

    static bool isUniqueViolation(const QString &message, int extendedCode = 0)
    {
        return extendedCode == uniqueConstraintCode || message.contains(QLatin1String("UNIQUE constraint failed"))
               || message.contains(QLatin1String("2067"));
    }

    // For errors caught as OperationError: a database error is judged by its code and text.
    static bool isUniqueViolation(const OperationError &error)
    {
        const auto *database = dynamic_cast<const DatabaseError *>(&error);
        return database ? database->isUniqueViolation() : isUniqueViolation(error.message());
    }

private:
    int m_extendedCode;
};
