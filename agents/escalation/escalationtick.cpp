/*
 * Runs the escalation conditions. ResetCounters zeroes every condition's minute counter. Tick
 * reads the conditions again, writes each advanced counter back to the table and fires every
 * condition that falls due. Fire selects the open calls meeting the condition and passes them to
 * TEscalationBatch runs that share one history-insert helper. SelectCondition and ApplyToCall let
 * a caller work one condition on one call outside the tick, and all output goes through
 * TEscalationReport.
 */
#include "agents/escalation/escalationtick.h"

#include "agents/escalation/conditiontext.h"
#include "agents/escalation/escalationbatch.h"
#include "agents/escalation/escalationdata.h"
#include "agents/escalation/escalationreport.h"
#include "framework/calls/historyinserts.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"

namespace qxescal {

namespace {
const QString kErrorPrefix = QStringLiteral("Escl Agent Error - ");
}

TEscalationTick::TEscalationTick(Tdata& data, TEscalationReport& report, const TClock& clock)
    : data_(data), report_(report), clock_(clock) {}

void TEscalationTick::ResetCounters() {
    Exec(data_.Hdbc1, QStringLiteral("UPDATE QX_COND SET CUR_MINS = 0"));
}

void TEscalationTick::Tick() {
    // The Done guard clears ticking_ however Tick is left, a thrown exception included, so one
    // failed tick does not block the later ones.
    if (ticking_) return;
    ticking_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{ticking_};

    data_.ReadConditions();
    TOEDataSet& conditions = data_.TConditions;
    for (conditions.First(); !conditions.Eof(); conditions.Next()) {
        TField& check = conditions.FieldByName(QStringLiteral("check_mins"));
        qlonglong minutes = conditions.FieldByName(QStringLiteral("cur_mins")).AsInteger() + 1;
        // Example: check_mins 5 and cur_mins 4 give minutes 5, so the condition is due and its
        // counter is stored as 0. A null or zero check_mins never fires and only counts up.
        const bool due = !check.IsNull() && check.AsInteger() > 0 && minutes >= check.AsInteger();
        if (due) minutes = 0;
        Exec(data_.Hdbc1, QStringLiteral("update qx_cond set cur_mins = :mins where code = :code"),
             {{QStringLiteral("mins"), minutes},
              {QStringLiteral("code"), conditions.FieldByName(QStringLiteral("code")).Value()}});
        if (!due) continue;
        report_.CountConditionChecked();
        data_.TConditionsAfterScroll();
        // When Fire ends the tick, the conditions after this one are neither counted nor checked
        // this minute.
        if (!Fire()) return;
    }
}

bool TEscalationTick::SelectCondition(const QString& code) {
    data_.ReadConditions();
    if (!data_.TConditions.Locate(QStringLiteral("code"), code)) return false;
    data_.TConditionsAfterScroll();
    return true;
}

bool TEscalationTick::Fire() {
    TOEDataSet& condition = data_.TConditions;
    QVector<qint64> numbers;
    try {
        TConditionText text;
        if (condition.FieldByName(QStringLiteral("sqloveride")).AsString() == QLatin1String("F"))
            text = BuildConditionText(data_.TConDetail, data_.DatabaseKind(), data_.TDDFields);
        else
            text.text = condition.FieldByName(QStringLiteral("sqlrules")).AsString();
        numbers = SelectOpenCalls(data_.Hdbc1, data_.Dialect(), text);
    } catch (const std::exception& e) {
        report_.CountError();
        report_.Log(kErrorPrefix + ExceptionMessage(e));
        return true;  // the other conditions run
    }
    THistoryInserts inserts(data_.Hdbc1);
    for (int at = 0; at < numbers.size();)
        if (!TEscalationBatch(data_, clock_, report_, &inserts).Run(numbers, at)) return false;
    return true;
}

bool TEscalationTick::ApplyToCall(qint64 callNumber) {
    int at = 0;
    return TEscalationBatch(data_, clock_, report_).Run({callNumber}, at);
}

}  // namespace qxescal
