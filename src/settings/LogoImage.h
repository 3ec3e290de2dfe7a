// Turns a picture file chosen as the shop's logo into the data address kept with the shop's details,
// refusing what is not a picture or is too large to print quickly.
#pragma once

#include <QString>

struct LogoImage
{
    enum class Outcome { Accepted, NotAnImage, TooLarge, Unreadable };

    // The largest logo file taken, in bytes (500 KB).
    static constexpr qint64 maximumBytes = 500 * 1024;

    Outcome outcome = Outcome::Unreadable;
    // "data:<media type>;base64,<the file's bytes>" when accepted; empty otherwise.
    QString dataAddress;

    // Checks the file's media type (by name and content) and size, then reads it whole.
    static LogoImage fromFile(const QString &path);
};
