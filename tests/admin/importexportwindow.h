// quenadmin's "Import/Export Data" window as the administrator opens it from
// the menu, and a table chosen in its list by the mouse; a fixture with
// quenadmin logged in on a data area of each kind.
//
//   TImportExport* w = OpenImportExport(*main);
//   ChooseTransferTable(w, db, "QXCALLS");
#pragma once

#include <gtest/gtest.h>

#include "admin/importexport/widgets/importexport.h"
#include "admin/shell/widgets/mainscreen.h"
#include "platform/odbc/selectvalue.h"
#include "tests/admin/adminsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/userinput.h"

// The dictionary's description of a table.
inline QString TableDescription(THdbc& db, const QString& code) {
    return SelectValue(db, "select tabldesc from qxddtabl where code = :c", {{"c", code}})
        .toString()
        .trimmed();
}

// "Database" / "Import/Export Data"; the window it opened.
inline quenadmin::TImportExport* OpenImportExport(quenadmin::Tmainscreen& main) {
    ChooseMenuItem(&main, "ImportData1");
    return LatestWindow<quenadmin::TImportExport>(main.MdiArea());
}

// Clicks the table `code` in the window's list.
inline void ChooseTransferTable(quenadmin::TImportExport* w, THdbc& db, const QString& code) {
    const QString description = TableDescription(db, code);
    const auto found = w->CBTables->findItems(description, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << description.toStdString();
    w->CBTables->scrollToItem(found[0]);
    ClickOn(w->CBTables->viewport(), w->CBTables->visualItemRect(found[0]).center());
    ASSERT_EQ(w->CBTables->currentItem(), found[0]);
}

// Clicks an item of "Action to perform".
inline void ChooseAction(QRadioButton* item) { ClickOn(item, QPoint(8, item->height() / 2)); }

// quenadmin's main window, the administrator logged in on a fresh data area
// of the test's kind; its windows are closed after the test.
class AdminWindowTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        session_ = std::make_unique<AdminSession>(GetParam());
        main_ = session_->LogIn("admin", session_->Area().AdminPassword());
        ASSERT_TRUE(main_->LoginOK);
    }
    void TearDown() override {
        if (main_) main_->MdiArea()->closeAllSubWindows();
        DeleteClosedWindows();
    }

    std::unique_ptr<AdminSession> session_;
    std::unique_ptr<quenadmin::Tmainscreen> main_;
};
