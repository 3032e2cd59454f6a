// A maintenance window as the program builds them: the record navigator, a
// code lookup configured from the data dictionary, and the search dialog as
// the navigator's search, over minor call types (qxptminr) on each kind of
// database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/referencelookup.h"
#include "framework/lookup/widgets/searchdialog.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/schema/dictionary.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/modalwatch.h"
#include "tests/support/navigatorhost.h"
#include "tests/support/testapp.h"

namespace {

// Gives the tests' application object, which has to exist before SetUp lets any widget be built.
QApplication& App() { return TestApplication(); }

// Selecting first makes insert replace the edit's whole text instead of adding to it, as a user
// typing over the field would.
void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->insert(text);
}

// Builds the window for minor call types: the code and description edits, the major type lookup
// and the navigator all work through one data source over the qxptminr dataset. Start has to be
// called after construction, and the THdbc passed in must outlive the window, because the search
// handler keeps a reference to it.
class TMinorTypes : public QWidget {
public:
    TMinorTypes(THdbc& db, const TNavigatorHost& host) : minors(&db) {
        setObjectName("SMinorTypes");
        auto* layout = new QVBoxLayout(this);
        EdCode = new QLineEdit(this);
        EdCode->setObjectName("EdCode");
        EdDesc = new QLineEdit(this);
        EdDesc->setObjectName("EdDesc");
        LuMajor = new THKWDBReference(this);
        LuMajor->setObjectName("LuMajor");
        navMain = new Tswdbnavigator(this);
        navMain->setObjectName("navMain");
        for (QWidget* w : {static_cast<QWidget*>(EdCode), static_cast<QWidget*>(LuMajor),
                           static_cast<QWidget*>(EdDesc), static_cast<QWidget*>(navMain)})
            layout->addWidget(w);
        minors.SetSQL("select * from qxptminr order by code");
        // The update target names the table and its key column, code, through which the dataset
        // writes posted rows back.
        minors.SetUpdateTarget("qxptminr", {"code"});
        source.SetDataSet(&minors);
        TFieldBinding::Bind(EdCode, &source, "code");
        TFieldBinding::Bind(EdDesc, &source, "descminr");
        // Field's result is dereferenced without a check, so the dictionary in the database must
        // describe QXPTMINRMAJ_CODE.
        const TDictionary dict = TDictionary::LoadFromDatabase(db);
        SetupReferenceLookup(*dict.Field("QXPTMINRMAJ_CODE"), db, *LuMajor);
        LuMajor->SetDataSet(&minors);
        LuMajor->SetDataField("maj_code");
        LuMajor->SetAllowTyping(true);
        LuMajor->SetBrowsingUpdatePanel(true);
        THKWDBReference* lookup = LuMajor;
        // The two callbacks refresh the lookup from the current record and report whether its code
        // is valid. The first test relies on an unknown code keeping the row in insert state with
        // a single message.
        TFieldBinding::BindControl(
            LuMajor, &source, "maj_code", [lookup] { lookup->LinkChanged(); },
            [lookup] { return lookup->ReferenceIsValid(); });
        navMain->SetHost(host);
        navMain->SetDataSource(&source);
        navMain->ValidateForm = true;
        navMain->PrimaryKeyControl = EdCode;
        navMain->FocusControlOnInsert = EdCode;
        // The dialog searches the window's own dataset. Only when it is accepted and has found a
        // row does Notify make the bound widgets show the row the dataset was moved to.
        navMain->OnSearch = [this, &db](Tswdbnavigator& nav) {
            Tfrmsearch search("QXPTMINR", &minors, &db, false, this);
            if (search.exec() == QDialog::Accepted && search.Found()) nav.DataSource()->Notify();
        };
    }
    // Opens the source after the navigator is loaded. LinkChanged then fills the lookup from the
    // first row, so its code and description show at once.
    void Start() {
        navMain->Loaded();
        source.Open();
        LuMajor->Loaded();
        LuMajor->LinkChanged();
    }
    // Declared before source, which keeps a pointer to it; members are destroyed in reverse order,
    // so the dataset outlives the source.
    TOEDataSet minors;
    TDataSource source;
    QLineEdit* EdCode;
    QLineEdit* EdDesc;
    THKWDBReference* LuMajor;
    Tswdbnavigator* navMain;
};

class MaintenanceWindow : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        App();
        db_ = area_.Connect();
    }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // The window is shown before Start, so the widgets are visible when data first reaches them.
    std::unique_ptr<TMinorTypes> Window() {
        auto w = std::make_unique<TMinorTypes>(*db_, NavigatorHostFor(*db_, "ADMIN", area_));
        w->show();
        w->Start();
        return w;
    }
    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

// An unknown major code must block the post with one message and write nothing. A valid code then
// posts the row, and the description, quote and percent sign included, must come back unchanged.
TEST_P(MaintenanceWindow, LookupCodesAreCheckedAndDescribed) {
    ui::ScriptedAnswerer answers;
    auto w = Window();
    const QString major = One("select maj_code from qxptminr order by code").toString();
    ASSERT_FALSE(major.isEmpty());
    EXPECT_EQ(w->LuMajor->Code(), major);
    EXPECT_FALSE(w->LuMajor->Description().isEmpty());

    w->navMain->ClickButton(snbInsert);
    Type(w->EdCode, "ZZTEST");
    Type(w->EdDesc, "It's: 100% new");
    w->LuMajor->SetCode("NOSUCHTYPE");
    w->navMain->ClickButton(snbPost);
    EXPECT_EQ(answers.Count(), 1) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(w->minors.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(One("select count(*) from qxptminr where code = 'ZZTEST'").toInt(), 0);

    answers.Clear();
    w->LuMajor->SetCode(major);
    EXPECT_FALSE(w->LuMajor->Description().isEmpty());
    w->navMain->ClickButton(snbPost);
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(w->minors.GetState(), TOEDataSet::dsBrowse);
    EXPECT_EQ(One("select maj_code from qxptminr where code = 'ZZTEST'").toString(), major);
    EXPECT_EQ(One("select descminr from qxptminr where code = 'ZZTEST'").toString(),
              "It's: 100% new");
}

// Moving to the first row first makes sure that finding the highest code is a real move. The watch
// answers the modal dialog by choosing the first column and typing that code into the first
// visible, enabled edit before pressing OK.
TEST_P(MaintenanceWindow, TheNavigatorsSearchFindsARow) {
    ui::ScriptedAnswerer answers;
    auto w = Window();
    const QString last = One("select max(code) from qxptminr").toString();
    w->minors.First();
    w->source.Notify();
    ASSERT_NE(w->EdCode->text(), last);
    bool shown = false;
    auto watch = WhenModalShows<Tfrmsearch>([&](Tfrmsearch* search) {
        shown = true;
        const QStringList aliases = search->ColumnAliases();
        ASSERT_FALSE(aliases.isEmpty());
        search->SelectColumn(aliases.first());  // the code column
        for (QLineEdit* e : search->findChildren<QLineEdit*>()) {
            if (e->isVisible() && e->isEnabled()) {
                e->setText(last);
                break;
            }
        }
        search->btOKClick();
    });
    w->navMain->ClickButton(snbSearch);
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->EdCode->text(), last) << answers.Texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, MaintenanceWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
