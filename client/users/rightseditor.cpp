/*
 * Keeps an in-memory map of the holder's qxsysper rows, filled by Reload, and answers HasRow and
 * Granted from it without touching the database. The changing methods write through SetAllow or a
 * single update inside a TTransaction and call the audit callback before the commit. They bring
 * the map up to date only after the commit succeeded. HolderColumn picks the column that carries
 * the holder's code.
 */
#include "client/users/rightseditor.h"

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

TRightsEditor::TRightsEditor(THdbc& db, Holder holder, const QString& code, TAudit audit)
    : db_(db), holder_(holder), code_(code.trimmed()), audit_(std::move(audit)) {
    Reload();
}

QString TRightsEditor::HolderColumn() const {
    return holder_ == User ? QStringLiteral("usercode") : QStringLiteral("grpcode");
}

QString TRightsEditor::OtherColumn() const {
    return holder_ == User ? QStringLiteral("grpcode") : QStringLiteral("usercode");
}

QString TRightsEditor::Name() const {
    return (holder_ == User ? QStringLiteral("User ") : QStringLiteral("Group ")) + code_;
}

QString TRightsEditor::GrantEvent() const {
    return holder_ == User ? QStringLiteral("SPSPRIAD") : QStringLiteral("SPSGGRAD");
}

QString TRightsEditor::RevokeEvent() const {
    return holder_ == User ? QStringLiteral("SPSPRIDL") : QStringLiteral("SPSGGRDL");
}

void TRightsEditor::Reload() {
    rows_.clear();
    // An empty code reads nothing and leaves the map empty.
    if (code_.isEmpty()) return;
    THstmt s(db_);
    s.SetSQL(QStringLiteral("select actioncode, allow from qxsysper where %1 = :code")
                 .arg(HolderColumn()));
    s.ParamByName(QStringLiteral("code")) = code_;
    s.Execute();
    while (s.Fetch()) {
        const QString id = s.Column(0).toString().trimmed();
        const bool allow = s.Column(1).toString().trimmed() == QLatin1String("T");
        // Of duplicate rows, one that allows wins, as the rights check reads them.
        rows_[id] = rows_.value(id, false) || allow;
    }
}

bool TRightsEditor::HasRow(const QString& eventId) const {
    return rows_.contains(eventId.trimmed());
}

bool TRightsEditor::Granted(const QString& eventId) const {
    return rows_.value(eventId.trimmed(), false);
}

void TRightsEditor::SetAllow(const QString& eventId, bool allow) {
    const QString id = eventId.trimmed();
    THstmt s(db_);
    // An existing row, allowed or not, is updated in place, so no second row is inserted.
    if (HasRow(id)) {
        s.SetSQL(QStringLiteral("update qxsysper set allow = :allow where %1 = :code and "
                                "actioncode = :id")
                     .arg(HolderColumn()));
    } else {
        // Revoking an event that has no row writes nothing.
        if (!allow) return;
        // The other holder's column is written as an empty string; for example, a user row gets
        // grpcode ''.
        s.SetSQL(QStringLiteral("insert into qxsysper (%1, %2, actioncode, allow) "
                                "values (:code, '', :id, :allow)")
                     .arg(HolderColumn(), OtherColumn()));
    }
    s.ParamByName(QStringLiteral("code")) = code_;
    s.ParamByName(QStringLiteral("id")) = id;
    s.ParamByName(QStringLiteral("allow")) = allow ? QStringLiteral("T") : QStringLiteral("F");
    s.Execute();
}

void TRightsEditor::Grant(const QString& eventId) {
    TTransaction t(db_);
    SetAllow(eventId, true);
    if (audit_)
        audit_(GrantEvent(),
               Name() + QStringLiteral(" granted rights for event ") + eventId.trimmed());
    t.Commit();
    // The map changes only after the commit, so an exception above leaves it as it was.
    rows_[eventId.trimmed()] = true;
}

void TRightsEditor::Revoke(const QString& eventId) {
    TTransaction t(db_);
    SetAllow(eventId, false);
    if (audit_)
        audit_(RevokeEvent(),
               Name() + QStringLiteral(" revoked rights for event ") + eventId.trimmed());
    t.Commit();
    // With no row nothing was written, so no entry is added; Granted still answers false through
    // its default.
    if (HasRow(eventId)) rows_[eventId.trimmed()] = false;
}

void TRightsEditor::AddAll(const QStringList& eventIds) {
    TTransaction t(db_);
    try {
        for (const QString& id : eventIds) {
            SetAllow(id, true);
            rows_[id.trimmed()] = true;
        }
        if (audit_)
            audit_(GrantEvent(),
                   Name() + (holder_ == User ? QStringLiteral(" added all system rights")
                                             : QStringLiteral(" granted all system rights")));
        t.Commit();
    } catch (...) {
        t.Rollback();
        // Rows set earlier in the loop were already put into the map, so re-reading brings the map
        // back in line with the rolled-back rows.
        Reload();
        throw;
    }
}

void TRightsEditor::DeleteAll() {
    TTransaction t(db_);
    THstmt s(db_);
    // One update sets every row of the holder, including rows that are not in the map.
    s.SetSQL(
        QStringLiteral("update qxsysper set allow = 'F' where %1 = :code").arg(HolderColumn()));
    s.ParamByName(QStringLiteral("code")) = code_;
    s.Execute();
    if (audit_) audit_(RevokeEvent(), Name() + QStringLiteral(" revoked all system rights"));
    t.Commit();
    // Every cached entry becomes false but stays in the map, so HasRow still reports it.
    for (auto it = rows_.begin(); it != rows_.end(); ++it) it.value() = false;
}
