/*
 * Checks rights and forwards log and audit lines to the optional callbacks; an unset callback does
 * nothing or denies.
 */
#include "framework/login/logincontext.h"

bool TLoginContext::HasRight(const QString& eventId) const {
    return IsAdmin || (RightsCheck && RightsCheck(eventId));
}

void TLoginContext::Log(const QString& text) const {
    if (LogLine) LogLine(text);
}

void TLoginContext::AuditEvent(const QString& eventId, const QString& text) const {
    if (AuditLine) AuditLine(eventId, text);
}
