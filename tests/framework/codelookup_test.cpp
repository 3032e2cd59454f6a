/*
 * Drives the data-aware code lookup widget against real data areas on each backend. SetUp seeds a
 * call that links a client, a contact, a major type and an assigned user, and opens it in a data
 * set that can post back to qxcalls. Each test binds the lookup to one field, either by hand or
 * from a dictionary row, and calls Loaded after the setters. Tests type keys, click buttons and
 * press keys in the pick list, then check the code box, the description panel, the bound field and
 * the stored row. After each data set state change they call EditingChange or LinkChanged so the
 * widget switches between browsing and editing, and a scripted answerer lets them assert that no
 * message was shown.
 */
#include "framework/lookup/widgets/codelookup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

#include "framework/lookup/widgets/codelookuppopup.h"
#include "framework/lookup/widgets/referencelookup.h"
#include "framework/schema/dictionary.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

// Makes sure the shared application exists before any widget is built.
QApplication& App() { return TestApplication(); }

// Types as a user would, one key at a time (a read-only box or a mask refuses).
void Type(QLineEdit* box, const QString& text) { TypeText(box, text); }

// Empties the box through a key press, the same path a user takes, so the bound field sees the
// change.
void ClearBox(QLineEdit* box) {
    box->selectAll();
    PressKey(box, Qt::Key_Backspace);
}

// Every value of the first column of the open list, top to bottom.
QStringList ListColumn(THKWDBReference& lookup, int column = 0) {
    QStringList out;
    // Reads the popup grid's model directly, row by row.
    QAbstractItemModel* m = lookup.Popup()->Grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
    return out;
}

class CodeLookup : public ::testing::TestWithParam<Backend> {
protected:
    // ACME has contacts SMITH and ADAMS, GLOBEX has JONES, and call 1 links ACME, SMITH, HARDWARE
    // and JANE. The update target keyed on callnumber is what lets Post write back.
    void SetUp() override {
        App();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        SeedClient(*db_, "ACME", "Acme Ltd")
            .Contact("SMITH", {{"surname", "Smith"}})
            .Contact("ADAMS", {{"surname", "Adams"}});
        SeedClient(*db_, "GLOBEX", "Globex Inc").Contact("JONES", {{"surname", "Jones"}});
        SeedUser(*db_, "JANE").Columns({{"sname", "Doe"}, {"firstname", "Jane"}}).Insert();
        Exec(
            "insert into qxcalls (callnumber, dateopen, stat, client_co, clper_co, typemajr, "
            "currasgn) "
            "values (1, {ts '2024-03-05 10::00::00'}, 'O', 'ACME', 'SMITH', 'HARDWARE', 'JANE')");
        // calls_ holds the raw connection pointer. Being declared after db_, it is destroyed
        // before the connection.
        calls_ = std::make_unique<TOEDataSet>(db_.get());
        calls_->SetSQL(
            "select callnumber, client_co, clper_co, typemajr, currasgn from qxcalls order by "
            "callnumber");
        calls_->SetUpdateTarget("qxcalls", {"callnumber"});
        calls_->Open();
    }

    void Exec(const QString& sql) {
        THstmt s(*db_);
        s.SetSQL(sql);
        s.Execute();
    }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }

    // The major call type of the call, with the list of all types.
    void MajorType(THKWDBReference& lookup) {
        lookup.SetHdbc(db_.get());
        lookup.SetTable("qxptmajr");
        lookup.SetLookupField("code");
        lookup.SetLookupDisplay("descmajr");
        lookup.SetColumns({{"code", "Code"}, {"descmajr", "Description"}});
        lookup.SetDataSet(calls_.get());
        lookup.SetDataField("typemajr");
        lookup.SetAllowTyping(true);
        lookup.SetBrowsingUpdatePanel(true);
        lookup.Loaded();
    }

    // The call's contact, offered from the contacts of the call's client.
    void Contact(THKWDBReference& lookup) {
        lookup.SetHdbc(db_.get());
        lookup.SetTable("qxclicon");
        lookup.SetLookupField("clpercode");
        lookup.SetLookupDisplay("surname");
        lookup.SetColumns({{"clpercode", "Contact"}, {"surname", "Surname"}});
        lookup.SetFltSelectionSource(calls_.get());
        lookup.SetFltSelectionSourceField("client_co");
        lookup.SetFltSelectionField("cl_code");
        lookup.SetDataSet(calls_.get());
        lookup.SetDataField("clper_co");
        lookup.SetAllowTyping(true);
        lookup.SetBrowsingUpdatePanel(true);
        lookup.Loaded();
    }

    // Puts the data set into edit state and then tells the lookup, which makes the box writable
    // and shows the button.
    void Edit(THKWDBReference& lookup) {
        calls_->Edit();
        lookup.EditingChange();
    }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<TOEDataSet> calls_;
};

TEST_P(CodeLookup, ShowsTheFieldAndWritesTypedCodesWhileEditing) {
    ui::ScriptedAnswerer answers;
    THKWDBReference lookup;
    MajorType(lookup);
    // Fixed size and child geometry are pinned so a layout change shows up here.
    EXPECT_EQ(lookup.size(), QSize(185, 21));
    EXPECT_EQ(lookup.DropDownButton()->geometry(), QRect(58, 2, 20, 18));
    EXPECT_EQ(lookup.DescriptionPanel()->geometry(), QRect(85, 0, 100, 21));

    // Browsing: the stored code and its description; nothing can be changed.
    EXPECT_EQ(lookup.Code(), "HARDWARE");
    EXPECT_EQ(lookup.Description(), "Hardware");
    EXPECT_TRUE(lookup.CodeBox()->isReadOnly());
    EXPECT_TRUE(lookup.DropDownButton()->isHidden());
    // The read-only box refuses typing while browsing, so the field keeps HARDWARE.
    Type(lookup.CodeBox(), "X");
    EXPECT_EQ(calls_->FieldByName("typemajr").AsString(), "HARDWARE");

    Edit(lookup);
    EXPECT_FALSE(lookup.CodeBox()->isReadOnly());
    EXPECT_FALSE(lookup.DropDownButton()->isHidden());

    int changes = 0;
    // Only at least one change is required, since each typed key may report one.
    lookup.OnChange = [&] { ++changes; };
    ClearBox(lookup.CodeBox());
    Type(lookup.CodeBox(), "SOFTWARE");
    EXPECT_EQ(calls_->FieldByName("typemajr").AsString(), "SOFTWARE");
    EXPECT_EQ(lookup.Description(), "Software");
    EXPECT_TRUE(lookup.ReferenceIsValid());
    EXPECT_GT(changes, 0);

    // A code that names no row: no description, and not a valid reference.
    ClearBox(lookup.CodeBox());
    Type(lookup.CodeBox(), "SOFTWAREX");
    EXPECT_EQ(lookup.Description(), "");
    EXPECT_FALSE(lookup.ReferenceIsValid());

    ClearBox(lookup.CodeBox());
    Type(lookup.CodeBox(), "NETWORK");
    // Post stores NETWORK, and EditingChange puts the widget back into browse look.
    calls_->Post();
    lookup.EditingChange();
    EXPECT_TRUE(lookup.DropDownButton()->isHidden());
    EXPECT_TRUE(lookup.CodeBox()->isReadOnly());
    EXPECT_EQ(One("select typemajr from qxcalls where callnumber = 1").toString(), "NETWORK");

    // A new record starts empty, and a read-only lookup never opens.
    calls_->Insert();
    lookup.EditingChange();
    EXPECT_EQ(lookup.Code(), "");
    EXPECT_EQ(lookup.Description(), "");
    EXPECT_TRUE(calls_->FieldByName("typemajr").IsNull());
    calls_->Cancel();
    // With SetReadOnly, even an editing data set leaves the box read-only and the button hidden.
    lookup.SetReadOnly(true);
    calls_->Edit();
    lookup.EditingChange();
    EXPECT_TRUE(lookup.DropDownButton()->isHidden());
    EXPECT_TRUE(lookup.CodeBox()->isReadOnly());
    // No message box was raised at any step.
    EXPECT_EQ(answers.Count(), 0);
}

TEST_P(CodeLookup, PickListOffersTheRowsAndTakesTheChosenOne) {
    ui::ScriptedAnswerer answers;
    QWidget window;
    window.setGeometry(100, 100, 400, 200);
    // The window owns the lookup, so the popup is placed in screen coordinates.
    auto* lookup = new THKWDBReference(&window);
    lookup->move(10, 10);
    MajorType(*lookup);
    window.show();
    Edit(*lookup);

    lookup->DropDownButton()->click();
    ASSERT_TRUE(lookup->ListOpen());
    THKWDataPopup* popup = lookup->Popup();
    EXPECT_EQ(ListColumn(*lookup), QStringList({"ACCOUNT", "HARDWARE", "NETWORK", "SOFTWARE"}));
    EXPECT_EQ(ListColumn(*lookup, 1),
              QStringList({"User Accounts", "Hardware", "Network", "Software"}));
    QAbstractItemModel* m = popup->Grid()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Code");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Description");
    // With room below, the popup opens directly under the lookup.
    EXPECT_EQ(popup->height(), 184);
    EXPECT_EQ(popup->pos(), lookup->mapToGlobal(QPoint(0, lookup->height())));
    EXPECT_EQ(m->index(popup->Grid()->currentIndex().row(), 0).data().toString(), "HARDWARE")
        << "the list opens on the current code";

    // Esc closes the list and changes nothing.
    PressKey(popup->Grid(), Qt::Key_Escape);
    EXPECT_FALSE(lookup->ListOpen());
    EXPECT_EQ(calls_->FieldByName("typemajr").AsString(), "HARDWARE");

    // Sorting by a title click does not mix up which row is taken.
    lookup->DropDownList();
    // Unsorted, index 1 is HARDWARE. Sorted by description in descending order, it is Software,
    // and Return must take SOFTWARE, the row the user sees.
    popup->Grid()->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(ListColumn(*lookup, 1).first(), "User Accounts");
    popup->Grid()->setCurrentIndex(m->index(1, 0));  // "Software"
    PressKey(popup->Grid(), Qt::Key_Return);
    EXPECT_FALSE(lookup->ListOpen());
    EXPECT_EQ(lookup->Code(), "SOFTWARE");
    EXPECT_EQ(lookup->Description(), "Software");
    EXPECT_EQ(calls_->FieldByName("typemajr").AsString(), "SOFTWARE");

    // The OK button, and the drop-down button closing an open list.
    lookup->DropDownList();
    // A second DropDownList closes the list the first one opened.
    lookup->DropDownList();
    EXPECT_FALSE(lookup->ListOpen());
    lookup->DropDownList();
    popup->Grid()->setCurrentIndex(m->index(2, 0));
    popup->OkButton()->click();
    EXPECT_EQ(calls_->FieldByName("typemajr").AsString(), "NETWORK");
    EXPECT_EQ(answers.Count(), 0);
}

TEST_P(CodeLookup, ListNearTheBottomOfTheScreenOpensAbove) {
    THKWDBReference lookup;
    MajorType(lookup);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Forty pixels above the bottom of the screen there is no room below, so the popup is placed
    // 184 pixels above the lookup's top, the popup height seen in the previous test.
    lookup.move(screen.left() + 10, screen.bottom() - 40);
    lookup.show();
    Edit(lookup);
    lookup.DropDownList();
    ASSERT_TRUE(lookup.ListOpen());
    EXPECT_EQ(lookup.Popup()->pos(), lookup.mapToGlobal(QPoint(0, -184)));
    // Closes the list so no popup outlives the test.
    lookup.DropDownList();
}

TEST_P(CodeLookup, ContactsAreCheckedAndListedWithinTheCallsClient) {
    ui::ScriptedAnswerer answers;
    THKWDBReference lookup;
    Contact(lookup);
    EXPECT_EQ(lookup.Description(), "Smith");
    EXPECT_TRUE(lookup.ReferenceIsValid());

    Edit(lookup);
    lookup.DropDownList();
    // Only ACME's contacts are offered, in code order.
    EXPECT_EQ(ListColumn(lookup), QStringList({"ADAMS", "SMITH"}));
    lookup.DropDownList();

    // JONES exists, but is a contact of another client.
    ClearBox(lookup.CodeBox());
    // The field takes JONES, but the code is not valid because it belongs to GLOBEX.
    Type(lookup.CodeBox(), "JONES");
    EXPECT_EQ(calls_->FieldByName("clper_co").AsString(), "JONES");
    EXPECT_EQ(lookup.Description(), "");
    EXPECT_FALSE(lookup.ReferenceIsValid());

    // Codes with quotes and colons are values like any other.
    for (const QString& code :
         {QStringLiteral("O'NEIL"), QStringLiteral("A::B"), QStringLiteral(":flt")}) {
        lookup.SetCode(code);
        EXPECT_EQ(lookup.Description(), "") << code.toStdString();
        EXPECT_FALSE(lookup.ReferenceIsValid()) << code.toStdString();
    }

    ClearBox(lookup.CodeBox());
    Type(lookup.CodeBox(), "ADAMS");
    EXPECT_EQ(lookup.Description(), "Adams");
    EXPECT_TRUE(lookup.ReferenceIsValid());

    // Changing the call's client empties the contact; back in browse state
    // under the other client its contact is valid.
    calls_->FieldByName("client_co").SetAsString("GLOBEX");
    // After the client changes, the lookup must be told. It empties both its code and the bound
    // field.
    lookup.FilterSourceChanged();
    EXPECT_EQ(lookup.Code(), "");
    EXPECT_EQ(lookup.Description(), "");
    EXPECT_EQ(calls_->FieldByName("clper_co").AsString(), "");
    lookup.SetCode("JONES");
    EXPECT_EQ(lookup.Description(), "Jones");
    EXPECT_TRUE(lookup.ReferenceIsValid());
    calls_->Post();
    lookup.EditingChange();
    // After posting, the description is read again in browse state under GLOBEX.
    lookup.RefreshDisplay();
    EXPECT_EQ(lookup.Description(), "Jones");

    // A contact is kept when the client is edited but ends as it was.
    Edit(lookup);
    // The client is unchanged since editing began, so the contact is kept.
    lookup.FilterSourceChanged();
    EXPECT_EQ(lookup.Code(), "JONES");
    calls_->Cancel();

    // A hidden lookup is never in the way.
    lookup.SetCode("NOBODY");
    // A hidden lookup counts as valid even with a code that names nothing.
    lookup.hide();
    EXPECT_TRUE(lookup.ReferenceIsValid());
    EXPECT_EQ(answers.Count(), 0);
}

TEST_P(CodeLookup, NumericCodesTakeDigitsOnlyAndEmptyMeansNull) {
    ui::ScriptedAnswerer answers;
    Exec("insert into qxpohead (ponumber, vendref) values (1001, 'VREF-1')");
    Exec("insert into qxresour (code, restycode) values ('PC1', 'PC')");
    TOEDataSet resources(db_.get());
    resources.SetSQL("select code, restycode, purcode from qxresour");
    resources.SetUpdateTarget("qxresour", {"code", "restycode"});
    resources.Open();

    TOEDataSet entry(db_.get());
    entry.SetSQL("select * from qxddflds where code = 'QXRESOURPURCODE'");
    entry.Open();
    THKWDBReference lookup;
    // Sets up the purchase order lookup from the dictionary entry, then binds it to the resource's
    // purcode field.
    SetupReferenceLookup(entry, lookup);
    lookup.SetDataSet(&resources);
    lookup.SetDataField("purcode");
    lookup.SetAllowTyping(true);
    lookup.SetBrowsingUpdatePanel(true);
    lookup.Loaded();
    EXPECT_EQ(lookup.Code(), "");

    resources.Edit();
    lookup.EditingChange();
    // The letters are refused, leaving 1001, which is the seeded order whose vendref is VREF-1.
    Type(lookup.CodeBox(), "10a0b1");
    EXPECT_EQ(lookup.Code(), "1001");
    EXPECT_EQ(resources.FieldByName("purcode").AsInteger(), 1001);
    EXPECT_EQ(lookup.Description(), "VREF-1");
    EXPECT_TRUE(lookup.ReferenceIsValid());
    // Backspace leaves 100, which names no order.
    PressKey(lookup.CodeBox(), Qt::Key_Backspace);
    EXPECT_FALSE(lookup.ReferenceIsValid());

    // An empty box makes the field null, and Post stores that null.
    ClearBox(lookup.CodeBox());
    EXPECT_TRUE(resources.FieldByName("purcode").IsNull());
    resources.Post();
    EXPECT_TRUE(One("select purcode from qxresour where code = 'PC1'").isNull());
    EXPECT_EQ(answers.Count(), 0);
}

TEST_P(CodeLookup, SetUpFromTheDictionary) {
    struct Case {
        const char* entry;
        const char* table;
        const char* key;
        const char* display;
        const char* title;
        const char* field;
        const char* description;
    };
    // The dictionary's title goes on the key column. The display column's title stays empty.
    const Case cases[] = {
        {"QXCALLSCURRASGN", "QXUSERS", "code", "sname", "Assigned To", "currasgn", "Doe"},
        {"QXCALLSTYPEMAJR", "QXPTMAJR", "code", "descmajr", "Major Call Type", "typemajr",
         "Hardware"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TOEDataSet entry(db_.get());
        entry.SetSQL("select * from qxddflds where code = :code");
        entry.ParamByName("code") = QString(c.entry);
        entry.Open();
        THKWDBReference lookup;
        SetupReferenceLookup(entry, lookup);
        EXPECT_EQ(lookup.Hdbc(), db_.get());
        EXPECT_EQ(lookup.Table(), c.table);
        EXPECT_EQ(lookup.LookupField(), c.key);
        EXPECT_EQ(lookup.LookupDisplay(), c.display);
        ASSERT_EQ(lookup.Columns().size(), 2);
        EXPECT_EQ(lookup.Columns()[0].FieldName, c.key);
        EXPECT_EQ(lookup.Columns()[0].Title, c.title);
        EXPECT_EQ(lookup.Columns()[1].FieldName, c.display);
        EXPECT_EQ(lookup.Columns()[1].Title, "");
        // A lookup set up from the dictionary shows its button.
        EXPECT_FALSE(lookup.DropDownButton()->isHidden());

        lookup.SetDataSet(calls_.get());
        lookup.SetDataField(c.field);
        lookup.SetBrowsingUpdatePanel(true);
        lookup.Loaded();
        EXPECT_EQ(lookup.Description(), c.description);
        EXPECT_TRUE(lookup.ReferenceIsValid());
    }
}

TEST_P(CodeLookup, DictionaryNamesMustBePlainIdentifiers) {
    struct Case {
        const char* change;
        const char* restore;
    };
    // Each case damages one name and expects setup to be refused before it changes the lookup. The
    // third case alters the QXUSERSSNAME entry, yet setup from QXCALLSCURRASGN is still refused.
    const Case cases[] = {
        {"update qxddflds set ref_table = 'QXUSERS;--' where code = 'QXCALLSCURRASGN'",
         "update qxddflds set ref_table = 'QXUSERS' where code = 'QXCALLSCURRASGN'"},
        {"update qxddflds set ref_key = 'code,sname' where code = 'QXCALLSCURRASGN'",
         "update qxddflds set ref_key = 'code' where code = 'QXCALLSCURRASGN'"},
        {"update qxddflds set field_name = 'sname from qxusers --' where code = 'QXUSERSSNAME'",
         "update qxddflds set field_name = 'sname' where code = 'QXUSERSSNAME'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Exec(c.change);
        TOEDataSet entry(db_.get());
        entry.SetSQL("select * from qxddflds where code = 'QXCALLSCURRASGN'");
        entry.Open();
        THKWDBReference lookup;
        EXPECT_THROW(SetupReferenceLookup(entry, lookup), EDatabaseUsage);
        EXPECT_EQ(lookup.Table(), "");
        EXPECT_EQ(lookup.Hdbc(), nullptr);
        Exec(c.restore);
        // After the name is restored and the entry read again, the same lookup sets up normally.
        entry.Refresh();
        SetupReferenceLookup(entry, lookup);
        EXPECT_EQ(lookup.Table(), "QXUSERS");
    }
    // qxcalls still holds its single row after all the damaged names.
    EXPECT_EQ(One("select count(*) from qxcalls").toInt(), 1);
}

TEST_P(CodeLookup, DescriptionFromTheDataSetWhileBrowsing) {
    TOEDataSet calls(db_.get());
    calls.SetSQL("select callnumber, currasgn, 'Stored Name' as sname from qxcalls");
    calls.SetUpdateTarget("qxcalls", {"callnumber"});
    calls.Open();
    THKWDBReference lookup;
    lookup.SetHdbc(db_.get());
    lookup.SetTable("qxusers");
    lookup.SetLookupField("code");
    lookup.SetLookupDisplay("sname");
    lookup.SetDataSet(&calls);
    lookup.SetDataField("currasgn");
    lookup.SetBrowsingUpdatePanel(true);
    // While browsing, the description comes from the data set's own sname column instead of from
    // qxusers.
    lookup.SetPanelDisplayFromSource(true);
    lookup.Loaded();
    EXPECT_EQ(lookup.Code(), "JANE");
    EXPECT_EQ(lookup.Description(), "Stored Name");

    // While editing the description is looked up again.
    calls.Edit();
    lookup.EditingChange();
    lookup.RefreshDisplay();
    // Once editing, the description is looked up again and shows JANE's surname.
    EXPECT_EQ(lookup.Description(), "Doe");
    calls.Cancel();
}

TEST_P(CodeLookup, LinkChangedFollowsStateRowAndFilter) {
    ui::ScriptedAnswerer answers;
    Exec(
        "insert into qxcalls (callnumber, dateopen, stat, client_co, clper_co) "
        "values (2, {ts '2024-03-06 10::00::00'}, 'O', 'GLOBEX', 'JONES')");
    calls_->Refresh();
    THKWDBReference lookup;
    Contact(lookup);
    EXPECT_EQ(lookup.Code(), "SMITH");
    calls_->Next();
    // LinkChanged alone follows the move to call 2.
    lookup.LinkChanged();
    EXPECT_EQ(lookup.Code(), "JONES");
    EXPECT_EQ(lookup.Description(), "Jones");

    calls_->Edit();
    lookup.LinkChanged();
    EXPECT_FALSE(lookup.DropDownButton()->isHidden());
    EXPECT_FALSE(lookup.CodeBox()->isReadOnly());
    // Another field's change leaves the contact alone; the client's empties it once.
    lookup.LinkChanged();
    EXPECT_EQ(calls_->FieldByName("clper_co").AsString(), "JONES");
    calls_->FieldByName("client_co").SetAsString("ACME");
    // The client is now ACME, so the contact is emptied.
    lookup.LinkChanged();
    EXPECT_EQ(calls_->FieldByName("clper_co").AsString(), "");
    EXPECT_EQ(lookup.Code(), "");
    Type(lookup.CodeBox(), "ADAMS");
    // The client has not changed since the last LinkChanged, so the typed ADAMS stays.
    lookup.LinkChanged();
    EXPECT_EQ(calls_->FieldByName("clper_co").AsString(), "ADAMS");
    EXPECT_EQ(lookup.Description(), "Adams");
    calls_->Post();
    // After Post, LinkChanged returns the widget to browse look, and the row holds ADAMS.
    lookup.LinkChanged();
    EXPECT_TRUE(lookup.DropDownButton()->isHidden());
    EXPECT_EQ(One("select clper_co from qxcalls where callnumber = 2").toString(), "ADAMS");
    EXPECT_EQ(answers.Count(), 0);
}

// Runs every test once per backend, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, CodeLookup,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
