// The Google Drive connection record kept in the settings row of the database.
#include "data/GoogleTokens.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/TransactionGuard.h"
#include "main/LogCategories.h"
#include "main/SecretProtector.h"

namespace {

// Moves the Google connection between a GoogleTokens value and settings row 1. Saving turns absent
// optionals into SQL nulls and passes both tokens through SecretProtector; loading reverses each
// step, so an absent field comes back absent. The two directions treat database failures
// differently: saving logs and rethrows them, while loading logs them and returns no record.
QVariant optionalValue(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// An absent token is stored as null and never reaches the protector, so loading can tell it from a
// protected text.
QVariant protectedValue(const std::optional<QString> &token)
{
    return token ? QVariant(SecretProtector::platform().protect(*token)) : QVariant();
}

std::optional<QString> optionalText(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> unprotectedText(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return SecretProtector::platform().unprotect(value.toString());
}

} // namespace

void saveGoogleTokens(const GoogleTokens &tokens)
{
    try {
        // Values are bound by position: their order must match the ten placeholders of the update
        // below. Protecting the tokens here, inside the try, means an OperationError raised by it
        // is logged and rethrown too.
        const QVariantList values{
            tokens.isConnected ? 1 : 0,           protectedValue(tokens.accessToken),
            protectedValue(tokens.refreshToken),  tokens.tokenExpiresAt ? QVariant(*tokens.tokenExpiresAt) : QVariant(),
            optionalValue(tokens.userEmail),      optionalValue(tokens.userName),
            optionalValue(tokens.userPicture),    tokens.autoBackupEnabled ? 1 : 0,
            optionalValue(tokens.lastBackupDate), tokens.lastBackupStatus,
        };
        TransactionGuard transaction;
        // A missing settings row would make the update a silent no-op and lose the connection.
        executeNonQuery(QStringLiteral("INSERT OR IGNORE INTO app_settings (id) VALUES (1)"));
        executeNonQuery(QStringLiteral("UPDATE app_settings SET google_is_connected = ?, google_access_token = ?, "
                                       "google_refresh_token = ?, google_token_expires_at = ?, google_user_email = ?, "
                                       "google_user_name = ?, google_user_picture = ?, google_auto_backup = ?, "
                                       "google_last_backup_date = ?, google_last_backup_status = ? WHERE id = 1"),
                        values);
        // Reached only when both the insert and the update went through.
        transaction.commit();
    } catch (const OperationError &error) {
        qCWarning(lcDatabase) << "Saving the Google connection failed:" << error.message();
        throw;
    }
}

std::optional<GoogleTokens> loadGoogleTokens()
{
    DatabaseRow row;
    try {
        // Selecting every column rather than naming them lets a table without the Google columns
        // still return a row; the test for google_is_connected below then ends in no record
        // instead of a failed query.
        const DatabaseRows rows = executeQuery(QStringLiteral("SELECT * FROM app_settings WHERE id = 1"));
        if (rows.isEmpty())
            return std::nullopt;
        row = rows.first();
    } catch (const OperationError &error) {
        qCWarning(lcDatabase) << "Loading the Google connection failed:" << error.message();
        return std::nullopt;
    }
    if (!row.contains(QStringLiteral("google_is_connected")))
        return std::nullopt;

    GoogleTokens tokens;
    const QVariant connected = row.value(QStringLiteral("google_is_connected"));
    // Only a stored 1 counts as connected; null, 0 or 2 do not.
    tokens.isConnected = !connected.isNull() && connected.toLongLong() == 1;
    // Outside the database's try: a refused key of secret protection must reach the caller, who
    // asks the user, rather than pass for a missing record and a silent request to sign in again.
    tokens.accessToken = unprotectedText(row.value(QStringLiteral("google_access_token")));
    tokens.refreshToken = unprotectedText(row.value(QStringLiteral("google_refresh_token")));
    const QVariant expiresAt = row.value(QStringLiteral("google_token_expires_at"));
    // Without this test a null would convert to 0 and pass for a real expiry time.
    if (!expiresAt.isNull())
        tokens.tokenExpiresAt = expiresAt.toLongLong();
    tokens.userEmail = optionalText(row.value(QStringLiteral("google_user_email")));
    tokens.userName = optionalText(row.value(QStringLiteral("google_user_name")));
    tokens.userPicture = optionalText(row.value(QStringLiteral("google_user_picture")));
    const QVariant autoBackup = row.value(QStringLiteral("google_auto_backup"));
    // Null means on here, unlike the connected flag, and agrees with the default in the struct;
    // only a stored 0, or text that does not convert to a number, turns it off.
    tokens.autoBackupEnabled = autoBackup.isNull() || autoBackup.toLongLong() != 0;
    tokens.lastBackupDate = optionalText(row.value(QStringLiteral("google_last_backup_date")));
    tokens.lastBackupStatus = row.value(QStringLiteral("google_last_backup_status"));
    return tokens;
}
