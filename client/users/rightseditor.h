// TRightsEditor: the rights (qxsysper rows) of one user or one support
// group on the events of the event tree, without any widget, so that the
// users and the groups windows share one set of rules.
//
// A user's rows have an empty grpcode, a group's an empty usercode. Revoking
// keeps the row with allow "F"; nothing here deletes a row. Every change runs
// in one transaction together with its audit line.
//
//   TRightsEditor rights(db, TRightsEditor::User, "JANE", audit);
//   rights.Grant("CACLAD");
//   if (rights.Granted("CACLAD")) ...
//   rights.DeleteAll();
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class THdbc;

class TRightsEditor {
public:
    enum Holder { User, Group };
    // The audit line of an event when the event is audited.
    using TAudit = std::function<void(const QString& eventId, const QString& text)>;

    TRightsEditor(THdbc& db, Holder holder, const QString& code, TAudit audit);

    // Re-reads the holder's rows.
    void Reload();
    // A row exists for the event (whatever its allow).
    bool HasRow(const QString& eventId) const;
    bool Granted(const QString& eventId) const;

    void Grant(const QString& eventId);
    void Revoke(const QString& eventId);
    // Grants every event of `eventIds`, in order, adding the missing rows.
    void AddAll(const QStringList& eventIds);
    // Sets allow "F" on every row of the holder.
    void DeleteAll();

    // The events of the grant and revoke audit lines.
    QString GrantEvent() const;
    QString RevokeEvent() const;

private:
    QString HolderColumn() const;
    QString OtherColumn() const;
    QString Name() const;  // "User JANE" or "Group DESK"
    void SetAllow(const QString& eventId, bool allow);

    THdbc& db_;
    Holder holder_;
    QString code_;
    TAudit audit_;
    QHash<QString, bool> rows_;  // actioncode -> allow
};
