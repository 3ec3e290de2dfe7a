// The error every platform and data operation raises: the text the caller shows or passes on.
#pragma once

#include <QString>
#include <stdexcept>

class OperationError : public std::runtime_error
{
public:
    explicit OperationError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
