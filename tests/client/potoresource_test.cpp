// The resource generator window in the running client, on real data areas
// of each kind: the candidates offered, creating a selected one typed in by
// the user, an incomplete one or one of an unknown type stopping the
// generation at its column, and two windows on one order line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/purchasing/widgets/potoresr.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/client/otherconnection.h"
#include "tests/support/clientsession.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

// Lets googletest print QString values as readable text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Each test gets its own session on a data area of the parameter's kind, with the main window
// logged in as ADMIN.
class PoToResource : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Order 7 has one line of 5 "PC" units, 2 of them already allocated, so 3 units are left;
        // they are offered as PC3, PC4 and PC5, numbered on from the allocated count.
        SeedRow(s_.Db(), "qxvendor", {{"code", "ACME"}, {"name", "Acme Ltd"}});
        SeedRow(s_.Db(), "qxrestyp", {{"code", "PC"}, {"rtypedesc", "Computers"}});
        SeedRow(s_.Db(), "qxpohead",
                {{"ponumber", 7},
                 {"podate", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                 {"vendcode", "ACME"},
                 {"status", "O"}});
        SeedRow(s_.Db(), "qxpodetl",
                {{"ponumber", 7},
                 {"polineno", 1},
                 {"itemcode", "PC"},
                 {"itemdesc", "Desktop"},
                 {"qty", 5},
                 {"resalloc", 2}});
        // Auditing of 'RSGN' is on, so each generated resource adds one audit line.
        s_.Db().ExecSQL("update qxsysact set recaudit = 'T' where id = 'RSGN'");
        w_ = s_.LogIn("ADMIN", s_.Area().AdminPassword());
        w_->resize(1300, 850);
    }
    void TearDown() override {
        // Closes and drops the main window, then deletes the windows closed along with it, before
        // the session is destroyed.
        if (w_) w_->close();
        w_.reset();
        DeleteClosedWindows();
    }
    QVariant One(const QString& sql) { return SelectValue(s_.Db(), sql); }
    TfrmPOToResource* Open() {
        return OpenMenuWindow<TfrmPOToResource>(w_.get(), "miGenerateResourceData",
                                                QSize(1200, 500));
    }
    // Clicks the cell, opens its editor with F2 and types into it, ending
    // with Enter.
    static void TypeInto(QTableView* grid, int row, int column, const QString& text) {
        const QModelIndex cell = grid->model()->index(row, column);
        grid->scrollTo(cell);
        ClickOn(grid->viewport(), grid->visualRect(cell).center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed editors
        PressKey(grid, Qt::Key_F2);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Ctrl+A selects the editor's current text, so the typed text replaces it.
        PressKey(editor, Qt::Key_A, Qt::ControlModifier);
        TypeText(editor, text);
        PressKey(editor, Qt::Key_Return);
    }
    // The Code column of every candidate row, in the model's row order.
    static QStringList Codes(TfrmPOToResource* g) {
        QStringList codes;
        for (int row = 0; row < g->Candidates.rowCount(); ++row)
            codes << g->Candidates.index(row, TCandidateModel::Code).data().toString();
        return codes;
    }

    // Declared before w_, so it is destroyed after the main window.
    ClientSession s_{GetParam()};
    std::unique_ptr<TMainScreen> w_;
};

TEST_P(PoToResource, SelectedCandidateBecomesAResource) {
    ui::ScriptedAnswerer answers;
    TfrmPOToResource* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), "Generate Resource Data from Purchase Orders");
    EXPECT_EQ(Codes(g), QStringList({"PC3", "PC4", "PC5"}));
    EXPECT_EQ(g->Candidates.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Create Resource");
    EXPECT_EQ(g->Candidates.columnCount(), 12);
    // Exit sits 65 pixels from the window's right edge and Generate 177 pixels left of Exit.
    EXPECT_EQ(g->btExit->x(), g->width() - 65);
    EXPECT_EQ(g->btGenerate->x(), g->btExit->x() - 177);

    // "yes" typed in any case selects; the type is still missing.
    TypeInto(g->dxDBGrid1, 0, TCandidateModel::Create, "yes");
    EXPECT_EQ(g->Candidates.Candidates().at(0).GenResource, "yes");
    ClickOn(g->btGenerate);
    EXPECT_EQ(answers.Texts().last(), "Resource Type cannot be left blank");
    EXPECT_TRUE(g->dxDBGrid1->isVisible());
    EXPECT_EQ(g->dxDBGrid1->currentIndex().column(), TCandidateModel::ResourceType);
    EXPECT_EQ(g->dxDBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(One("select count(*) from qxresour").toInt(), 0);

    TypeInto(g->dxDBGrid1, 0, TCandidateModel::ResourceType, "PC");
    TypeInto(g->dxDBGrid1, 0, TCandidateModel::Serial, "SN-1");
    // Once the type code is typed, its column shows the type's description.
    EXPECT_EQ(g->Candidates.index(0, TCandidateModel::ResourceType).data().toString(), "Computers");
    SaveScreenshot(g->window(), QStringLiteral("po_to_resource_%1").arg(NameOf(GetParam())));
    answers.Clear();
    ClickOn(g->btGenerate);
    EXPECT_EQ(answers.Texts(),
              QStringList{"1 purchase order line(s) coverted to resource records"});
    // The new resource records order 7, SLA 0, the typed serial and type, and the order line's
    // allocation goes from 2 to 3.
    EXPECT_EQ(One("select purcode from qxresour where code = 'PC3'").toInt(), 7);
    EXPECT_EQ(One("select slacode from qxresour where code = 'PC3'").toInt(), 0);
    EXPECT_EQ(One("select serial from qxresour where code = 'PC3'").toString().trimmed(), "SN-1");
    EXPECT_EQ(One("select restycode from qxresour where code = 'PC3'").toString().trimmed(), "PC");
    EXPECT_EQ(One("select resalloc from qxpodetl").toInt(), 3);
    EXPECT_EQ(One("select count(*) from qxsyslog where lgevent = "
                  "'PO 7 line 1 converted to resource code PC3'")
                  .toInt(),
              1);
    // Rebuilt: the units left, numbered on.
    EXPECT_EQ(Codes(g), QStringList({"PC4", "PC5"}));
    EXPECT_TRUE(g->dxDBGrid1->isVisible());
}

// Two windows on two connections offer the line's last unit; the type typed
// in is removed by the other user before the resource is written.
TEST_P(PoToResource, NeverMoreResourcesThanUnitsNorUnknownTypes) {
    // With 4 of 5 units allocated, only PC5 is left to offer in either window.
    s_.Db().ExecSQL("update qxpodetl set resalloc = 4");
    SeedRow(s_.Db(), "qxrestyp", {{"code", "OLD"}, {"rtypedesc", "Retired"}});
    ui::ScriptedAnswerer answers;
    TfrmPOToResource* first = Open();
    ASSERT_NE(first, nullptr);
    // A second user on a connection of its own, with its own generator window.
    OtherConnection other(s_.Area());
    auto second = other.Show<TfrmPOToResource>(QSize(1200, 500));
    EXPECT_EQ(Codes(first), QStringList{"PC5"});
    EXPECT_EQ(Codes(second.get()), QStringList{"PC5"});

    TypeInto(first->dxDBGrid1, 0, TCandidateModel::Create, "yes");
    TypeInto(first->dxDBGrid1, 0, TCandidateModel::ResourceType, "OLD");
    // The type exists when typed but is deleted before generating, so the generation stops at that
    // column and writes nothing.
    other.Db->ExecSQL("delete from qxrestyp where code = 'OLD'");
    answers.Clear();
    ClickOn(first->btGenerate);
    EXPECT_EQ(answers.Texts(),
              QStringList{"Resource Type does not exist - please choose one from the list"});
    EXPECT_EQ(first->dxDBGrid1->currentIndex().column(), TCandidateModel::ResourceType);
    EXPECT_EQ(One("select count(*) from qxresour").toInt(), 0);
    TypeInto(first->dxDBGrid1, 0, TCandidateModel::ResourceType, "PC");
    ClickOn(first->btGenerate);
    EXPECT_EQ(One("select count(*) from qxresour").toInt(), 1);

    // The second window still offers the unit, under a code of its own.
    for (const auto& [column, text] :
         {std::pair{TCandidateModel::Code, "PC5B"}, std::pair{TCandidateModel::Create, "yes"},
          std::pair{TCandidateModel::ResourceType, "PC"}})
        second->Candidates.setData(second->Candidates.index(0, column), QString(text),
                                   Qt::EditRole);
    answers.Clear();
    // The line's last unit is already used, so this generation is refused: one resource in total,
    // and the allocation stays 5.
    ClickOn(second->btGenerate);
    EXPECT_EQ(answers.Texts(),
              QStringList{"Every unit of this order line has already become a resource"});
    EXPECT_EQ(One("select count(*) from qxresour").toInt(), 1);
    EXPECT_EQ(One("select resalloc from qxpodetl").toInt(), 5);
}

// Each test runs on SQLite and on PostgreSQL, named after the kind.
INSTANTIATE_TEST_SUITE_P(Kinds, PoToResource, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
