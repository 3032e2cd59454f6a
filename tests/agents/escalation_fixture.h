// qxescal's main form logged in to a fresh data area, for the escalation
// tests and benchmark: a private quendata.ini, the ADMIN login from the
// command line, the clock set, the one-minute timer stopped (tests call
// Timer1Timer), and a second connection to write conditions, actions and
// calls and to check what the agent wrote.
//
//   EscalationFixture f(Backend::Sqlite);
//   f.AddCall(1001, {{"severity", "1"}});
//   f.AddCondition("HIGH", 1, "T", "severity = '1'");
//   f.AddAction("BUMP", "B", {{"param1", "I"}, {"paramn1", 5}});
//   f.Link("HIGH", "BUMP", 0);
//   ASSERT_TRUE(f.Start());
//   f.Agent().Timer1Timer();
#pragma once

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <memory>

#include "agents/escalation/mainscreen.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

class EscalationFixture {
public:
    static QDateTime Moment() { return QDateTime(QDate(2024, 5, 6), QTime(10, 30)); }

    explicit EscalationFixture(Backend b) : area_(b) {
        TestApplication();
        ini_ = dir_.filePath(QStringLiteral("quendata.ini"));
        QFile f(ini_);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("QxEscalTest;Main;%1\n").arg(area_.Kind()).toUtf8());
        f.close();
        db_ = area_.Connect();
        agent_ = std::make_unique<qxescal::Tmainscreen>();
        agent_->DataAreaFile = ini_;
        agent_->Arguments = {QStringLiteral("Main"), QStringLiteral("ADMIN"),
                             area_.AdminPassword()};
        agent_->ConnectStringOverride = area_.ConnectString();
        agent_->Clock.Set(Moment());
    }
    ~EscalationFixture() { agent_.reset(); }

    bool Start() {
        TSplashForm::ConnectionMade = false;
        const bool ok = agent_->FormCreate();
        agent_->Timer1->stop();
        return ok;
    }
    qxescal::Tmainscreen& Agent() { return *agent_; }
    THdbc& Db() { return *db_; }
    TestDataArea& Area() { return area_; }
    QString DataAreaFile() const { return ini_; }

    void Exec(const QString& sql, const QVariantMap& params = QVariantMap()) { Run(sql, params); }
    QVariant One(const QString& sql, const QVariantMap& params = QVariantMap()) {
        auto s = Run(sql, params);
        return s->Fetch() ? s->Column(0) : QVariant();
    }
    // The first column of every row, trimmed.
    QStringList Column(const QString& sql, const QVariantMap& params = QVariantMap()) {
        auto s = Run(sql, params);
        QStringList out;
        while (s->Fetch()) out << s->Column(0).toString().trimmed();
        return out;
    }
    QStringList LogLines() {
        return Column(QStringLiteral("select lgevent from qxsyslog order by lgdatetime"));
    }

    // Inserts a row: table and column values (all bound).
    void Insert(const QString& table, const QVariantMap& columns) {
        QStringList names, marks;
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << QLatin1Char(':') + it.key();
        }
        Exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             columns);
    }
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
    void Link(const QString& condition, const QString& action, int seq) {
        Insert(QStringLiteral("qxconact"),
               {{"condcode", condition}, {"actcode", action}, {"rule_seq", seq}});
    }

private:
    std::unique_ptr<THstmt> Run(const QString& sql, const QVariantMap& params) {
        auto s = std::make_unique<THstmt>(*db_);
        s->SetSQL(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            s->ParamByName(it.key()) = it.value();
        s->Execute();
        return s;
    }

    TestDataArea area_;
    QTemporaryDir dir_;
    QString ini_;
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<qxescal::Tmainscreen> agent_;
};
