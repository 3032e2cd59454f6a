// How the escalation agent writes a value into a message or an action
// comment, and its one-pass replacement of placeholders.
//
//   subject = StrRpl(subject, "&Call Number&", ValueText(call.FieldByName("callnumber").Value()));
#pragma once

#include <QString>
#include <QVariant>

namespace qxescal {

// "" for null; numbers without a fraction when whole ("5", "12.5"); dates
// in the short date and time formats ("dd/MM/yyyy HH:mm"); text as it is.
QString ValueText(const QVariant& value);

// Every occurrence of `searched` replaced, left to right; the scan goes on
// after each inserted text, so a replacement holding `searched` is not
// replaced again.
QString StrRpl(const QString& source, const QString& searched, const QString& replacement);

}  // namespace qxescal
