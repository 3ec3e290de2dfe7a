// Logging categories of the data layer and the host.
#include "main/LogCategories.h"

Q_LOGGING_CATEGORY(lcDatabase, "stonewick.database")
Q_LOGGING_CATEGORY(lcHost, "stonewick.host")
