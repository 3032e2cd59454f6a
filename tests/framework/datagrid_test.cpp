// The data grid shows what its data set holds: after the rows are read
// again it shows the new values, also when the number of rows is the same;
// many rows show at once and the current row follows the data set both ways.
#include "framework/widgets/datagrid.h"

#include <gtest/gtest.h>

#include "framework/databinding/datasource.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

TEST(DataGrid, ShowsTheValuesReadAgain) {
    TestApplication();
    TestDataArea area(Backend::Sqlite);
    auto db = area.Connect();
    TOEDataSet types(db.get());
    types.SetSQL("select code, descmajr from qxptmajr order by code");
    TDataSource source(&types);
    TDataGrid grid;
    grid.SetColumns({{"code", "Code", 60}, {"descmajr", "Description", -1}});
    grid.SetDataSource(&source);
    source.Open();
    ASSERT_GT(grid.RowCount(), 0);
    const QString first = grid.CellText(0, 0);

    db->ExecSQL("update qxptmajr set descmajr = 'Changed elsewhere' where code = '" + first + "'");
    source.Refresh();
    EXPECT_EQ(grid.CellText(0, 1), "Changed elsewhere");

    db->ExecSQL("delete from qxptmajr where code = '" + first + "'");
    const int before = grid.RowCount();
    source.Refresh();
    EXPECT_EQ(grid.RowCount(), before - 1);
    EXPECT_NE(grid.CellText(0, 0), first);
}

TEST(DataGrid, ManyRowsAndTheCurrentRowBothWays) {
    TestApplication();
    TestDataArea area(Backend::Sqlite);
    auto db = area.Connect();
    const int lines = 20000;
    TBulkInsert bulk(*db, "qxsyslog", {"lgdatetime", "lguser", "lgevent"});
    for (int i = 0; i < lines; ++i)
        bulk.Add({QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i), "ADMIN",
                  QStringLiteral("line %1").arg(i, 5, 10, QLatin1Char('0'))});
    bulk.Finish();
    TOEDataSet log(db.get());
    log.SetSQL("select lgevent from qxsyslog order by lgevent");
    TDataSource source(&log);
    TDataGrid grid;
    grid.SetColumns({{"lgevent", "Event", -1}});
    grid.SetDataSource(&source);
    grid.resize(300, 200);
    grid.show();
    source.Open();
    ASSERT_EQ(grid.RowCount(), lines);
    EXPECT_EQ(grid.CellText(lines - 1, 0), "line 19999");

    log.SetRecNo(15000);
    source.Notify();
    EXPECT_EQ(grid.CurrentViewRow(), 15000);
    EXPECT_EQ(grid.currentIndex().row(), 15000);

    // Sorted by its title the grid still marks the data set's row, and a
    // row picked there moves the data set to it.
    grid.sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(grid.CellText(0, 0), "line 19999");
    EXPECT_EQ(grid.CurrentViewRow(), lines - 1 - 15000);
    grid.setCurrentIndex(grid.model()->index(10, 0));
    EXPECT_EQ(log.RecNo(), lines - 1 - 10);
    EXPECT_EQ(log.FieldByName("lgevent").AsString(), "line 19989");
}

}  // namespace
