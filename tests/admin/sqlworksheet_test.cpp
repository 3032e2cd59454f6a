#include "admin/shell/sqlworksheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "admin/shell/mainscreen.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::TfrmSQL;

// What the driver says about a statement, run directly.
QString DriverMessage(THdbc& db, const QString& sql) {
    THstmt s(db);
    s.SetRawSQL(sql);
    try {
        s.Execute();
    } catch (const EOdbcError& e) {
        return e.Message();
    }
    return QString();
}

// The main window with the worksheet drawn where it stands over it.
void SaveOverMain(QWidget* main, QWidget* sheet, const QString& name) {
    QPixmap picture = main->grab();
    QPainter painter(&picture);
    painter.drawPixmap(
        sheet->frameGeometry().topLeft() - main->frameGeometry().topLeft() + QPoint(40, 60),
        sheet->grab());
    painter.end();
    QDir().mkpath(ScreenshotDir());
    EXPECT_TRUE(picture.save(ScreenshotDir() + "/" + name + ".png", "PNG"));
}

class SqlWorksheetTest : public ::testing::TestWithParam<Backend> {};

TEST_P(SqlWorksheetTest, RunsWhatIsTypedAndSaysHowItWent) {
    AdminSession s(GetParam());
    ui::ScriptedAnswerer answers;
    auto w = s.LogIn("ADMIN", s.Area().AdminPassword());
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join("|").toStdString();
    const int users = SelectValue(s.Db(), "select count(*) from qxusers").toInt();
    const QString bad = "select nothing from no_such_table";
    const QString badMessage = DriverMessage(s.Db(), bad);
    ASSERT_FALSE(badMessage.isEmpty());

    enum How { F9InMemo, ClickExecute, F9OnGrid, F9OnButton };
    struct Case {
        const char* sql;
        How how;
        QString status;
        QString box;
        bool postgresOnly;
    } cases[] = {
        {"select * from qxusers", F9InMemo, QString("%1 rows returned").arg(users), {}, false},
        // Runs without a result set: no box, no count.
        {"update qxcontrl set sysavailms = 'Back at 10:30'", ClickExecute, {}, {}, false},
        {"select sysavailms from qxcontrl", F9OnGrid, "1 rows returned", {}, false},
        {"select nothing from no_such_table", F9OnButton, {}, badMessage, false},
        // Sent as typed: the server's cast reaches it.
        {"select 1::int as one", F9InMemo, "1 rows returned", {}, true},
    };

    bool shotTaken = false;
    auto watch = WhenModalShows<TfrmSQL>([&](TfrmSQL* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "SQL Worksheet");
        EXPECT_EQ(sheet->btnExecute->text(), "Execute");
        for (const Case& c : cases) {
            if (c.postgresOnly && GetParam() != Backend::Postgres) continue;
            SCOPED_TRACE(c.sql);
            answers.Clear();
            sheet->Memo1->clear();
            sheet->Memo1->setFocus();
            TypeText(sheet->Memo1, c.sql);
            switch (c.how) {
                case F9InMemo:
                    PressKey(sheet->Memo1, Qt::Key_F9);
                    break;
                case ClickExecute:
                    ClickOn(sheet->btnExecute);
                    break;
                case F9OnGrid:
                    PressKey(sheet->DBGrid1, Qt::Key_F9);
                    break;
                case F9OnButton:
                    PressKey(sheet->btnExecute, Qt::Key_F9);
                    break;
            }
            EXPECT_EQ(sheet->StatusText(), c.status);
            EXPECT_EQ(answers.Texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
            if (!c.box.isEmpty()) {
                EXPECT_EQ(answers.Records().first().kind, ui::Kind::Error);
            }
            if (!shotTaken) {
                ASSERT_EQ(sheet->DBGrid1->RowCount(), users);
                EXPECT_EQ(sheet->DBGrid1->CellText(0, 0).trimmed(), "ADMIN");
                SaveOverMain(w.get(), sheet, "quenadmin_sql_worksheet");
                shotTaken = true;
            }
        }
        EXPECT_EQ(sheet->DBGrid1->RowCount(), GetParam() == Backend::Postgres ? 1 : 0);
        if (GetParam() == Backend::Postgres) {
            EXPECT_EQ(sheet->DBGrid1->CellText(0, 0), "1");
        }
        PressKey(sheet, Qt::Key_Escape);
    });
    ChooseMenuItem(w.get(), "SQLWorksheet1");
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(SelectValue(s.Db(), "select sysavailms from qxcontrl").toString().trimmed(),
              "Back at 10:30");
    // Each worksheet is freed when closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->findChildren<TfrmSQL*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, SqlWorksheetTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
