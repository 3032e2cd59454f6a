// TLoginContext: what a program hands every window it creates once a user
// has logged in: the connection, the dialect chosen once for the database
// kind, the user, the rights check, the log and the clock. It replaces
// reaching for the program's main window or data module.
//
//   TLoginContext context(data.Hdbc1, TSqlDialect::ForKind(kind), clock);
//   context.UserCode = "ADMIN";
//   context.RightsCheck = [&](const QString& id) { return HasRight(db, user, false, id); };
//   if (context.HasRight("CADTED")) ...
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TClock;
class THdbc;
class TSqlDialect;

class TLoginContext {
public:
    TLoginContext(THdbc& db, const TSqlDialect& dialect, TClock& clock)
        : db_(db), dialect_(dialect), clock_(clock) {}

    THdbc& Db() const { return db_; }
    const TSqlDialect& Dialect() const { return dialect_; }
    TClock& Clock() const { return clock_; }

    QString UserCode;
    bool IsAdmin = false;
    // Whether the (non-administrator) user is granted an event.
    std::function<bool(const QString& eventId)> RightsCheck;
    // One log line; one audit line when the event is audited.
    std::function<void(const QString& text)> LogLine;
    std::function<void(const QString& eventId, const QString& text)> AuditLine;
    // Applies a module window's saved screen layout (set by the main window;
    // without it windows keep the layout they were built with).
    std::function<void(QWidget* form)> FormLayout;

    // An administrator passes; otherwise RightsCheck (nothing without one).
    bool HasRight(const QString& eventId) const;
    void Log(const QString& text) const;
    void AuditEvent(const QString& eventId, const QString& text) const;

private:
    THdbc& db_;
    const TSqlDialect& dialect_;
    TClock& clock_;
};
