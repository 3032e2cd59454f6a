// qxescal's main form logged in to a fresh data area (AgentFixture), for the
// escalation tests and benchmark: the clock set, the one-minute timer stopped
// (tests call Timer1Timer), and rows of conditions, actions and calls written
// through the fixture's connection.
//
//   EscalationFixture f(Backend::Sqlite);
//   f.AddCall(1001, {{"severity", "1"}});
//   f.AddCondition("HIGH", 1, "T", "severity = '1'");
//   f.AddAction("BUMP", "B", {{"param1", "I"}, {"paramn1", 5}});
//   f.Link("HIGH", "BUMP", 0);
//   ASSERT_TRUE(f.StartAgent());
//   f.Agent().Timer1Timer();
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "agents/escalation/mainscreen.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/agentfixture.h"
#include "tests/support/seeds.h"

class EscalationFixture : public AgentFixture {
public:
    static QDateTime Moment() { return QDateTime(QDate(2024, 5, 6), QTime(10, 30)); }

    explicit EscalationFixture(Backend b)
        : AgentFixture(b, QStringLiteral("QxEscalTest"),
                       [] { return std::make_unique<qxescal::Tmainscreen>(); }) {
        Agent().Clock.Set(Moment());
    }

    qxescal::Tmainscreen& Agent() { return static_cast<qxescal::Tmainscreen&>(Window()); }

    // The first column of every row, trimmed.
    QStringList Column(const QString& sql, const QVariantMap& params = QVariantMap()) {
        THstmt s(Db());
        s.SetSQL(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            s.ParamByName(it.key()) = it.value();
        s.Execute();
        QStringList out;
        while (s.Fetch()) out << s.Column(0).toString().trimmed();
        return out;
    }
    QStringList LogLines() {
        return Column(QStringLiteral("select lgevent from qxsyslog order by lgdatetime"));
    }

    // Inserts a row: table and column values (all bound).
    void Insert(const QString& table, const QVariantMap& columns) { SeedRow(Db(), table, columns); }
    // An open call opened in 2020 by OPENER, assigned to ASSIGNEE, for the
    // contact CONTACT of client ACME; `columns` add or replace.
    void AddCall(qint64 number, const QVariantMap& columns = QVariantMap()) {
        QVariantMap row = {{"callnumber", number},
                           {"dateopen", QDateTime(QDate(2020, 1, 2), QTime(9, 0))},
                           {"stat", "O"},
                           {"open_by", "OPENER"},
                           {"currasgn", "ASSIGNEE"},
                           {"client_co", "ACME"},
                           {"clper_co", "CONTACT"},
                           {"priority", 50},
                           {"covintsla", 0},
                           {"covextsla", 0}};
        for (auto it = columns.begin(); it != columns.end(); ++it) row[it.key()] = it.value();
        Insert(QStringLiteral("qxcalls"), row);
    }
    // A condition; sqloveride "T" uses sqlrules, "F" the rule lines.
    void AddCondition(const QString& code, const QVariant& checkMins,
                      const QString& sqloveride = QStringLiteral("F"),
                      const QString& sqlrules = QString()) {
        Insert(QStringLiteral("qx_cond"), {{"code", code},
                                           {"conddesc", code},
                                           {"check_mins", checkMins},
                                           {"cur_mins", 0},
                                           {"sqloveride", sqloveride},
                                           {"sqlrules", sqlrules}});
    }
    void AddRule(const QString& condition, int seq, const QString& fieldcode, const QString& opr,
                 const QString& testval1, const QString& testval2 = QString()) {
        Insert(QStringLiteral("qxcondet"), {{"condcode", condition},
                                            {"seq", seq},
                                            {"fieldcode", fieldcode},
                                            {"opr", opr},
                                            {"testval1", testval1},
                                            {"testval2", testval2}});
    }
    void AddAction(const QString& code, const QString& type, const QVariantMap& params) {
        QVariantMap row = {{"code", code}, {"actdesc", code}, {"acttype", type}};
        for (auto it = params.begin(); it != params.end(); ++it) row[it.key()] = it.value();
        Insert(QStringLiteral("qx_act"), row);
    }
    // The dictionary field "Broken": a reference to a table that does not
    // exist, so its placeholder fails for a call whose client is set.
    void AddBrokenReferenceField() {
        Insert(QStringLiteral("qxddflds"), {{"code", "XBROKEN"},
                                            {"tbl", "QXCALLS"},
                                            {"field_name", "NOTABLE.name"},
                                            {"field_alas", "Broken"},
                                            {"field_real", "V"},
                                            {"field_type", "C"},
                                            {"ref_table", "NOTABLE"},
                                            {"ref_key", "code"},
                                            {"ref_field", "name"},
                                            {"lookup", "client_co"}});
    }
    void Link(const QString& condition, const QString& action, int seq) {
        Insert(QStringLiteral("qxconact"),
               {{"condcode", condition}, {"actcode", action}, {"rule_seq", seq}});
    }
};
