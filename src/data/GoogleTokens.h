// The Google Drive connection record kept in the settings row of the database. The two tokens are
// protected at rest; they are never logged.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

struct GoogleTokens
{
    bool isConnected = false;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    std::optional<qint64> tokenExpiresAt;
    std::optional<QString> userEmail;
    std::optional<QString> userName;
    std::optional<QString> userPicture;
    bool autoBackupEnabled = true;
    std::optional<QString> lastBackupDate;
    QVariant lastBackupStatus; // text as stored, or null
};

// Writes the record to settings row 1 (created first when missing); raises database failures.
void saveGoogleTokens(const GoogleTokens &tokens);
// Reads the record; none when the row or the Google columns are missing or the database cannot be
// read. Raises OperationError only when secret protection cannot work, above all when it refuses
// its key (a key file other users can open), so the caller can put that to the user.
std::optional<GoogleTokens> loadGoogleTokens();
