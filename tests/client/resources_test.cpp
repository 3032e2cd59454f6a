// The resource register in the running client: resources by type, their
// types and makers, and the pages that show what covers, held and used a
// resource, on real data areas of each kind.
#include "client/resources/widgets/resources.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/resources/widgets/manufacturers.h"
#include "client/resources/widgets/resourcetypes.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

// Prints QString values readably in googletest failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Destroys widgets queued with deleteLater and runs pending events, so closed windows are gone
// before the next step.
void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class ResourceRegister : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Seeds three types, with both resources under PRN, and two manufacturers, of which only
        // HP is used. PC01 is held by ACME's JSMITH and PC02 is free. The delete tests rely on
        // exactly these references.
        Exec("insert into qxrestyp (code, rtypedesc) values ('PRN', 'Printers')");
        Exec("insert into qxrestyp (code, rtypedesc) values ('SCR', 'Screens')");
        Exec("insert into qxrestyp (code, rtypedesc) values ('TAB', 'Tablets')");
        Exec("insert into qxmanfct (code, name) values ('HP', 'Hewlett')");
        Exec("insert into qxmanfct (code, name) values ('ACER', 'Acer')");
        SeedClient(s_.Db(), "ACME", "Acme Corp")
            .Department("IT", "Acme IT")
            .Contact("JSMITH", {{"firstname", "John"}, {"surname", "Smith"}});
        Exec(
            "insert into qxresour (code, restycode, resdesc, manufact, curcl, curclper) "
            "values ('PC01', 'PRN', 'Office printer', 'HP', 'ACME', 'JSMITH')");
        Exec("insert into qxresour (code, restycode, resdesc) values ('PC02', 'PRN', 'Spare')");
    }
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        DeleteClosedWindows();
    }
    void Exec(const QString& sql) { s_.Db().ExecSQL(sql); }
    int Count(const QString& sql) { return SelectValue(s_.Db(), sql).toInt(); }
    template <class T>
    T* Open(const char* menuItem) {
        if (!w_) {
            w_ = s_.LogIn("ADMIN", s_.Area().AdminPassword());
            w_->resize(1200, 800);
        }
        QAction* item = FindMenuItem(w_.get(), menuItem);
        EXPECT_TRUE(item && item->isEnabled()) << menuItem;
        if (!item) return nullptr;
        item->trigger();
        QCoreApplication::processEvents();
        T* found = nullptr;
        for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
            if (auto* t = qobject_cast<T*>(sub->widget())) found = t;
        EXPECT_NE(found, nullptr);
        if (found) found->parentWidget()->resize(found->sizeHint().expandedTo(found->size()));
        return found;
    }
    // In these tests a page with rows for the current resource shows a blue title: SLA and
    // ownership are blue for PC01 but not for PC02.
    static bool Blue(QTabWidget* tabs, int page) {
        return tabs->tabBar()->tabTextColor(page) == QColor(Qt::blue);
    }

    ClientSession s_{GetParam()};
    std::unique_ptr<TMainScreen> w_;
};

TEST_P(ResourceRegister, InformationPagesFollowTheResource) {
    ui::ScriptedAnswerer answers;
    // SLA 7 covers every resource of ACME without a line; SLA 8 names PC01.
    SeedSla(s_.Db(), 7, {{"slatype", "C"}, {"client", "ACME"}, {"cvallres", "T"}});
    // SLA 8 lists PC01 on two lines, yet the grid below still shows it once.
    SeedSla(s_.Db(), 8, {{"slatype", "V"}, {"cvallres", "F"}})
        .Resource(1, "PC01")
        .Resource(2, "PC01");
    // The {d '...'} form is the ODBC date escape, which the same statement uses on both backends.
    Exec(
        "insert into qxresasn (rescode, clcode, clpercode, asndate) "
        "values ('PC01', 'ACME', 'JSMITH', {d '2004-03-01'})");
    TSResources* r = Open<TSResources>("miResources");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), "Resources");
    // The type list opens on Printers, the type both resources belong to, and the form shows PC01
    // first.
    EXPECT_EQ(r->cbResourceTypes->currentText(), "Printers");
    ASSERT_EQ(r->TResources.RecordCount(), 2);
    EXPECT_EQ(r->EdCode->text(), "PC01");
    // Each SLA once, the calculated type beside it.
    ASSERT_EQ(r->SLAGrid->RowCount(), 2);
    EXPECT_EQ(r->SLAGrid->CellText(0, 0), "7");
    // slatype C is shown as Client and V as Vendor. The third column gives the client's name for
    // SLA 7.
    EXPECT_EQ(r->SLAGrid->CellText(0, 1), "Client");
    EXPECT_EQ(r->SLAGrid->CellText(0, 2), "Acme Corp");
    EXPECT_EQ(r->SLAGrid->CellText(1, 1), "Vendor");
    ASSERT_EQ(r->OwnershipGrid->RowCount(), 1);
    // The open qxresasn row shows its contact by first name and surname.
    EXPECT_EQ(r->OwnershipGrid->CellText(0, 1), "John Smith");
    EXPECT_TRUE(Blue(r->PageControl1, 1));
    EXPECT_TRUE(Blue(r->PageControl1, 2));
    // No qxcalres row names PC01 in this test, so page 3 keeps its plain title.
    EXPECT_FALSE(Blue(r->PageControl1, 3));
    r->PageControl1->setCurrentIndex(1);
    SaveScreenshot(r->window(), QStringLiteral("resources_sla_cover_%1").arg(NameOf(GetParam())));

    // The next resource: never assigned, no SLA of its own.
    ClickOn(r->swDBNavigator->Button(snbNext));
    EXPECT_EQ(r->EdCode->text(), "PC02");
    EXPECT_EQ(r->SLAGrid->RowCount(), 0);
    EXPECT_EQ(r->OwnershipGrid->RowCount(), 0);
    EXPECT_FALSE(Blue(r->PageControl1, 1));
    EXPECT_FALSE(Blue(r->PageControl1, 2));

    // Editing closes the information pages and the type list.
    ClickOn(r->swDBNavigator->Button(snbEdit));
    // Edit returns to page 0 and disables pages 1 to 3 and the type list. Cancel re-enables them.
    EXPECT_EQ(r->PageControl1->currentIndex(), 0);
    for (int page = 1; page < 4; ++page) EXPECT_FALSE(r->PageControl1->isTabEnabled(page));
    EXPECT_FALSE(r->cbResourceTypes->isEnabled());
    ClickOn(r->swDBNavigator->Button(snbCancel));
    EXPECT_TRUE(r->PageControl1->isTabEnabled(1));
    EXPECT_TRUE(r->cbResourceTypes->isEnabled());
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
}

TEST_P(ResourceRegister, ACodeIsUsedOnceAcrossTypes) {
    ui::ScriptedAnswerer answers;
    TSResources* r = Open<TSResources>("miResources");
    ASSERT_NE(r, nullptr);
    // Screens: a new resource under a code printers already use.
    r->cbResourceTypes->setFocus();
    // Down moves the type list from Printers to Screens, which has no resources.
    PressKey(r->cbResourceTypes, Qt::Key_Down);
    EXPECT_EQ(r->cbResourceTypes->currentText(), "Screens");
    EXPECT_EQ(r->TResources.RecordCount(), 0);
    ClickOn(r->swDBNavigator->Button(snbInsert));
    TypeText(r->EdCode, "pc01");
    // Typed in lower case, the code shows in upper case.
    EXPECT_EQ(r->EdCode->text(), "PC01");
    TypeText(r->EdResDesc, "Second printer?");
    r->Manufact->SetCode("ACER");
    SaveScreenshot(r->window(), QStringLiteral("resources_insert_%1").arg(NameOf(GetParam())));
    // Post is refused because PC01 already exists under Printers. Codes are unique across all
    // types, not per type, and nothing is written.
    ClickOn(r->swDBNavigator->Button(snbPost));
    EXPECT_EQ(answers.Texts(), QStringList{"Code already in use!"});
    EXPECT_EQ(Count("select count(*) from qxresour where restycode = 'SCR'"), 0);
    // Another code is taken.
    r->EdCode->selectAll();
    TypeText(r->EdCode, "SCR01");
    ClickOn(r->swDBNavigator->Button(snbPost));
    EXPECT_EQ(Count("select count(*) from qxresour where code = 'SCR01' and restycode = 'SCR' "
                    "and manufact = 'ACER'"),
              1);
}

// Deleting what something still refers to is refused; the rest goes.
TEST_P(ResourceRegister, DeletesAreCheckedAgainstTheirUsers) {
    // Call 1 names PC01, which blocks its deletion in the last block.
    Exec("insert into qxcalres (callnumber, res_code) values (1, 'PC01')");
    {
        // Each block has its own answerer, so answers.Texts() covers only that window.
        ui::ScriptedAnswerer answers;
        TTResTypes* t = Open<TTResTypes>("miResourceTypes");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->windowTitle(), "Resource Types");
        SaveScreenshot(t->window(), QStringLiteral("resource_types_%1").arg(NameOf(GetParam())));
        ASSERT_EQ(t->EdCode->text(), "PRN");
        // PRN still has resources, so the delete is refused with a cross-reference message.
        ClickOn(t->swDBNavigator->Button(snbDelete));
        EXPECT_EQ(Count("select count(*) from qxrestyp where code = 'PRN'"), 1);
        ASSERT_FALSE(answers.Texts().isEmpty());
        EXPECT_TRUE(answers.Texts().last().startsWith("This record is cross referenced"))
            << answers.Texts().last().toStdString();
        // Two steps from PRN pass SCR and reach TAB. TAB has no resources, so it is deleted.
        ClickOn(t->swDBNavigator->Button(snbNext));
        ClickOn(t->swDBNavigator->Button(snbNext));
        ASSERT_EQ(t->EdCode->text(), "TAB");
        ClickOn(t->swDBNavigator->Button(snbDelete));
        EXPECT_EQ(Count("select count(*) from qxrestyp where code = 'TAB'"), 0);
    }
    {
        ui::ScriptedAnswerer answers;
        TfrmManufacturers* m = Open<TfrmManufacturers>("miManufacturers");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->windowTitle(), "Manufacturers");
        SaveScreenshot(m->window(), QStringLiteral("manufacturers_%1").arg(NameOf(GetParam())));
        ASSERT_EQ(m->EdCode->text(), "ACER");
        // No resource uses ACER, so it is deleted. HP makes PC01, so it stays.
        ClickOn(m->swDBNavigator->Button(snbDelete));
        EXPECT_EQ(Count("select count(*) from qxmanfct where code = 'ACER'"), 0);
        ClickOn(m->swDBNavigator->Button(snbFirst));
        ASSERT_EQ(m->EdCode->text(), "HP");
        ClickOn(m->swDBNavigator->Button(snbDelete));
        EXPECT_EQ(Count("select count(*) from qxmanfct where code = 'HP'"), 1);
    }
    {
        // A resource linked to a call stays; a free one goes.
        ui::ScriptedAnswerer answers;
        TSResources* r = Open<TSResources>("miResources");
        ASSERT_NE(r, nullptr);
        // The first record is PC01.
        ClickOn(r->swDBNavigator->Button(snbDelete));
        EXPECT_EQ(Count("select count(*) from qxresour where code = 'PC01'"), 1);
        ClickOn(r->swDBNavigator->Button(snbNext));
        ClickOn(r->swDBNavigator->Button(snbDelete));
        EXPECT_EQ(Count("select count(*) from qxresour where code = 'PC02'"), 0);
    }
}

// A resource that an SLA covers or that a client holds stays, and the user
// is told which table still names it; once free it goes.
TEST_P(ResourceRegister, AResourceHeldElsewhereIsNotDeleted) {
    // Each case adds one row naming PC02 and expects the refusal to name that table. It then
    // removes the row before the next case, so only one holder exists at a time.
    const struct {
        const char* holder;
        const char* table;
        const char* release;
    } cases[] = {
        {"insert into qxsladrs (slanumber, slalineno, rescode) values (5, 1, 'PC02')",
         "SLA Resources Covered", "delete from qxsladrs"},
        {"insert into qxresasn (rescode, clcode, clpercode) values ('PC02', 'ACME', 'JSMITH')",
         "Resource Assignments", "delete from qxresasn"},
    };
    ui::ScriptedAnswerer answers;
    TSResources* r = Open<TSResources>("miResources");
    ASSERT_NE(r, nullptr);
    ClickOn(r->swDBNavigator->Button(snbNext));
    ASSERT_EQ(r->EdCode->text(), "PC02");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Exec(c.holder);
        ClickOn(r->swDBNavigator->Button(snbDelete));
        EXPECT_EQ(Count("select count(*) from qxresour where code = 'PC02'"), 1);
        ASSERT_FALSE(answers.Texts().isEmpty());
        EXPECT_EQ(answers.Texts().last(), QStringLiteral("This record is cross referenced in "
                                                         "table(s) %1 - cannot delete")
                                              .arg(QString::fromLatin1(c.table)));
        // The refused delete leaves PC02 as the current record.
        EXPECT_EQ(r->EdCode->text(), "PC02");
        Exec(c.release);
    }
    // With both holders released, PC02 can be deleted.
    ClickOn(r->swDBNavigator->Button(snbDelete));
    EXPECT_EQ(Count("select count(*) from qxresour where code = 'PC02'"), 0);
}

// Runs every test once per backend, with instance names from NameOf.
INSTANTIATE_TEST_SUITE_P(Kinds, ResourceRegister,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
