// The data grid shows what its data set holds: after the rows are read
// again it shows the new values, also when the number of rows is the same.
#include "framework/widgets/datagrid.h"

#include <gtest/gtest.h>

#include "framework/databinding/datasource.h"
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

}  // namespace
