// Who a call may be forwarded to: the support users who take calls, with
// their open-call load, whether they are logged in and their skill for the
// call's minor type, as the "Forward Call" dialog lists them; and whether a
// chosen user is away on the call's open date.
//
//   TForwardCandidates c(db, dialect, TForwardCandidates::ReadSettings(db));
//   const QList<TForwardUser> users = c.List("PRINTER", "JSMITH", /*skilledOnly=*/false);
//   if (auto away = c.AbsenceOn("BJONES", dateOpen)) ask(AwayQuestion(*away));
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class THdbc;
class TSqlDialect;

// The settings row's switches for forwarding.
struct TForwardSettings {
    bool LoadAnalysis = false;  // cs_alttls: count each user's open calls
    bool SkilledOnly = false;   // cs_alocan: only users with skills for the call
    bool ShowSkills = false;    // cs_alskil: show skill levels
};

struct TForwardUser {
    QString Code;
    QString Surname;
    QString Firstname;
    int OpenCalls = 0;        // with load analysis
    int OpenCallsOfType = 0;  // with load analysis
    bool LoggedIn = false;
    QVariant SkillRating;  // null: none
    QString SkillComment;
};

struct TAbsence {
    QDateTime From;
    QDateTime To;
};

class TForwardCandidates {
public:
    TForwardCandidates(THdbc& db, const TSqlDialect& dialect, const TForwardSettings& settings);

    static TForwardSettings ReadSettings(THdbc& db);

    // The statement of the list: all users who take calls other than the
    // assignee, or those skilled for the call; parameters :minor and
    // :assignee. Ordered by load (most open calls first) with load analysis,
    // else by surname.
    QString Statement(bool skilledOnly) const;

    // The users of the list with their load, presence and skill for the
    // minor call type.
    QList<TForwardUser> List(const QString& minorType, const QString& assignee,
                             bool skilledOnly) const;

    // The user's absence that spans the open date's midnight (one that
    // starts or ends exactly then does not count), if any.
    std::optional<TAbsence> AbsenceOn(const QString& userCode, const QDateTime& dateOpen) const;

private:
    THdbc& db_;
    const TSqlDialect& dialect_;
    TForwardSettings settings_;
};

// "User is marked as being away from ... to ..., assign anyway?"
QString AwayQuestion(const TAbsence& absence);
// The comment of the FORWARD action.
QString ForwardComment(const QString& from, const QString& to);
