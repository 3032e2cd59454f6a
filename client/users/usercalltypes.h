// TUserCallTypes: the call types a support user is skilled in (qxusrctp),
// with a skill level and comments, and the audit lines of associating and
// disassociating them. No widgets.
//
//   TUserCallTypes skills(db, "JANE", audit);
//   skills.Associate("HW", "PRN");          // raises when already there
//   for (const TUserCallType& t : skills.Of("HW")) ...
#pragma once

#include <QList>
#include <QString>
#include <functional>

class THdbc;

struct TUserCallType {
    QString major;
    QString minor;
    QString description;  // the minor type's descminr
    int skillLevel = 0;
    QString comments;
};

class TUserCallTypes {
public:
    using TAudit = std::function<void(const QString& eventId, const QString& text)>;
    TUserCallTypes(THdbc& db, const QString& userCode, TAudit audit);

    // The user's associations of a major type, by minor code.
    QList<TUserCallType> Of(const QString& major);
    // Raises TRecordRuleError "Minor Type already associated with user".
    void Associate(const QString& major, const QString& minor);
    void Disassociate(const QString& major, const QString& minor);
    void SetSkill(const QString& major, const QString& minor, int level, const QString& comments);

private:
    THdbc& db_;
    QString user_;
    TAudit audit_;
};
