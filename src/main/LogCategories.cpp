// Logging categories of the platform and data layers; debug lines are off unless enabled.
#include "main/LogCategories.h"

Q_LOGGING_CATEGORY(lcDatabase, "stonewick.database", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHost, "stonewick.host", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHttp, "stonewick.http", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStores, "stonewick.stores", QtInfoMsg)
