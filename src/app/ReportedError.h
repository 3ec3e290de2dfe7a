// A failure the user has already been told about in its own words, so callers show nothing more.
#pragma once

#include "main/OperationError.h"

class ReportedError : public OperationError
{
public:
    using OperationError::OperationError;
};
