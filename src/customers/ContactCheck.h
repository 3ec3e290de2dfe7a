// The phone and GSTIN among changed fields, checked before a store writes them: what keeps every way
// in from storing a malformed one (the forms already say so at the field).
#pragma once

#include "app/Store.h"

namespace ContactCheck {

// Why a "phone" or "gstin" among the changes is refused (the first one found), or empty: then
// each GSTIN is put in the form it is stored in (trimmed, upper case). Blank is never refused.
QString prepare(FieldChanges &changes);

} // namespace ContactCheck
