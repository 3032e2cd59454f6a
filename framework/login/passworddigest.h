// The stored form of a password: its MD5 digest as 32 upper-case
// hexadecimal characters (the password's UTF-8 bytes are digested).
#pragma once

#include <QString>

QString PasswordDigest(const QString& password);
// Whether a stored digest is the one of `password`. The stored text must be
// the digest exactly as PasswordDigest writes it (a lower-case digest does
// not match), so the login and the password change agree on every row.
bool PasswordMatches(const QString& storedDigest, const QString& password);
