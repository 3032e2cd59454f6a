// The action rows and queued messages of many calls written together: the
// statements kept from batch to batch still write every batch whole after
// one the database refused, and rows dropped back to a mark give their
// numbers back.
#include "framework/calls/callhistorybatch.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/app/clock.h"
#include "framework/calls/historyinserts.h"
#include "framework/calls/historyrows.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/refuserows.h"

namespace {

// The call number whose qxaction inserts the database refuses, set up by RefuseRowsOfCall in
// SetUp.
constexpr qint64 kRefused = 2;

class CallHistoryBatches : public ::testing::TestWithParam<Backend> {
protected:
    // Each run gets its own data area and connection. The clock is fixed so every row carries the
    // same time.
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        clock_.Set(QDateTime(QDate(2026, 5, 4), QTime(11, 20)));
        RefuseRowsOfCall(*db_, GetParam(), "insert on qxaction", kRefused);
    }
    // One batch of one call in its own transaction: two actions and a
    // message; false when the database refused it.
    bool Batch(THistoryInserts& inserts, qint64 call) {
        try {
            TTransaction t(*db_);
            // The inserts are passed in so the same statements outlive each batch and are reused
            // by the next one.
            TCallHistoryBatch history(*db_, {call}, &inserts);
            for (const char* comment : {"first", "second"})
                history.AddAction(CallActionRow("NOTE", "ADMIN", "ADMIN", call, comment, clock_));
            TQueuedMessage message;
            message.user = "ADMIN";
            message.subject = QStringLiteral("Call %1").arg(call);
            message.method = "P";
            message.queued = clock_.Now();
            history.Queue(message);
            history.Write();
            t.Commit();
            return true;
        } catch (const EOdbcError&) {
            return false;
        }
    }
    int Count(const QString& sql) { return SelectValue(*db_, sql).toInt(); }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    TClock clock_;
};

TEST_P(CallHistoryBatches, KeptStatementsWriteEveryBatchWholeAfterARefusedOne) {
    THistoryInserts inserts(*db_);
    EXPECT_TRUE(Batch(inserts, 1));
    // Call 2 is refused in the middle; calls 3 and then 1 again must still write all their rows
    // with the kept statements.
    EXPECT_FALSE(Batch(inserts, kRefused));
    EXPECT_TRUE(Batch(inserts, 3));
    EXPECT_TRUE(Batch(inserts, 1));
    EXPECT_EQ(Count("select count(*) from qxaction where callnumber = 2"), 0);
    for (int call : {1, 3}) {
        SCOPED_TRACE(call);
        // Call 1 is written twice, giving 4 actions numbered 1 to 4. Call 3 is written once,
        // giving 2.
        const int actions = call == 1 ? 4 : 2;
        EXPECT_EQ(
            Count(QStringLiteral("select count(*) from qxaction where callnumber = %1").arg(call)),
            actions);
        EXPECT_EQ(Count(QStringLiteral("select max(actnumber) from qxaction where callnumber = %1")
                            .arg(call)),
                  actions);
    }
    // Every message of a written batch, numbered on without a gap.
    EXPECT_EQ(Count("select count(*) from qxoutmes"), 3);
    // Three rows with a maximum of 3 show that the refused call's message used up no number.
    EXPECT_EQ(Count("select max(msgnum) from qxoutmes"), 3);
    EXPECT_EQ(Count("select count(*) from qxoutmes where esubject = 'Call 2'"), 0);
}

TEST_P(CallHistoryBatches, RowsDroppedBackToAMarkGiveTheirNumbersBack) {
    TTransaction t(*db_);
    // No inserts are passed here, so the batch works without kept statements and covers calls 10
    // and 11.
    TCallHistoryBatch history(*db_, {10, 11});
    history.AddAction(CallActionRow("NOTE", "ADMIN", "ADMIN", 10, "kept", clock_));
    // The mark is taken after one kept row of call 10, so call 10's next number is 2 and call 11's
    // is 1.
    const TCallHistoryBatch::TMark mark = history.Mark();
    for (qint64 call : {10, 11, 10})
        history.AddAction(CallActionRow("NOTE", "ADMIN", "ADMIN", call, "dropped", clock_));
    // Dropping back removes the three rows and returns numbers 2 and 3 of call 10 and number 1 of
    // call 11.
    history.BackTo(mark);
    history.AddAction(CallActionRow("NOTE", "ADMIN", "ADMIN", 11, "kept", clock_));
    history.AddAction(CallActionRow("NOTE", "ADMIN", "ADMIN", 10, "kept", clock_));
    history.Write();
    t.Commit();
    EXPECT_EQ(Count("select count(*) from qxaction where act_coment = 'dropped'"), 0);
    // Call 10 has kept row 1 and the later row numbered 2 again. Call 11 reuses number 1.
    EXPECT_EQ(Count("select max(actnumber) from qxaction where callnumber = 10"), 2);
    EXPECT_EQ(Count("select count(*) from qxaction where callnumber = 10"), 2);
    EXPECT_EQ(Count("select max(actnumber) from qxaction where callnumber = 11"), 1);
}

// The fixture runs on SQLite and on Postgres, with each test named after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, CallHistoryBatches,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
