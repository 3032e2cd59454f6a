// The stored form of a password: its MD5 digest as 32 upper-case
// hexadecimal characters (the password's UTF-8 bytes are digested).
#pragma once

#include <QString>

QString PasswordDigest(const QString& password);
