// The message of the error a piece of work raises, or an empty text when it raises none.
#pragma once

#include "main/OperationError.h"

#include <functional>

inline QString errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const OperationError &error) {
        return error.message();
    }
    return QString();
}
