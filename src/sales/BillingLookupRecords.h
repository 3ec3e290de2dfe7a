// The lookup records of billing: GST rates and cutting types, which the counter picks from.
#pragma once

#include <QString>

struct GstRate
{
    qint64 id = 0;
    QString name;
    double rate = 0; // percent
    bool isDefault = false;
    bool active = true;
    QString createdAt;
};

struct CuttingType
{
    qint64 id = 0;
    QString name;
    bool active = true;
    QString createdAt;
};
