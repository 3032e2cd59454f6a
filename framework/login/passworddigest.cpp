/*
 * Stores a password as the upper-case hex MD5 digest of its UTF-8 bytes, and checks a typed
 * password by digesting it again and comparing the two texts.
 */
#include "framework/login/passworddigest.h"

#include <QCryptographicHash>

QString PasswordDigest(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

bool PasswordMatches(const QString& storedDigest, const QString& password) {
    return storedDigest == PasswordDigest(password);
}
