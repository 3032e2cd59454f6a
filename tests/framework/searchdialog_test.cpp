/*
 * Tests the search dialog against client and call rows written in SetUp, on each backend. Each
 * test builds the dialog over a data set, picks a column by its alias, fills the editor that
 * column type shows, and presses OK. The data set should then sit on the first match in the
 * table's key order, or stay where it was with a "No matches found" error. In call-number mode the
 * dialog instead searches by a typed number over a one-row data set.
 */
#include "framework/lookup/widgets/searchdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "framework/lookup/widgets/codelookup.h"
#include "framework/schema/dictionary.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/modalwatch.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

QApplication& App() { return TestApplication(); }

// Finds a named child of the dialog, recording a failure and returning null when it is missing.
template <class W>
W* Part(QWidget& dialog, const char* name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class SearchDialog : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        App();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        // Client names differ only in case, or contain %, _, a quote and a colon, so the text
        // search can show its case handling and that these characters match literally.
        const char* clients[][3] = {
            {"ZZZ", "Acme North", "3"}, {"AAA", "acme south", "5"},    {"MMM", "ACME SOUTH", "3"},
            {"A50", "50 off", "1"},     {"B50", "50% off", "1"},       {"U_0", "axb", "1"},
            {"U_1", "a_b", "1"},        {"QQQ", "O'Brien: 100%", "1"},
        };
        for (const auto& c : clients) {
            THstmt s(*db_);
            s.SetSQL("insert into qxclient (code, clname, imprate) values (:code, :name, :rate)");
            s.ParamByName("code") = QString(c[0]);
            s.ParamByName("name") = QString(c[1]);
            s.ParamByName("rate") = QString(c[2]).toInt();
            s.Execute();
        }
        // Call 1 opened at 14:35 on 5 March; its neighbours just outside that day;
        // call 4 written as a timestamp literal rather than a parameter.
        AddCall(1, QDateTime(QDate(2024, 3, 5), QTime(14, 35)), "HARDWARE");
        AddCall(2, QDateTime(QDate(2024, 3, 4), QTime(23, 59, 59)), "SOFTWARE");
        AddCall(3, QDateTime(QDate(2024, 3, 6), QTime(0, 0)), "SOFTWARE");
        THstmt s(*db_);
        s.SetSQL(
            "insert into qxcalls (callnumber, dateopen, stat, typemajr) "
            "values (4, {ts '2024-03-08 08::10::00'}, 'O', 'SOFTWARE')");
        s.Execute();
    }

    void AddCall(int number, const QDateTime& opened, const QString& type) {
        THstmt s(*db_);
        s.SetSQL(
            "insert into qxcalls (callnumber, dateopen, stat, typemajr) values (:n, :d, 'O', :t)");
        s.ParamByName("n") = number;
        s.ParamByName("d") = opened;
        s.ParamByName("t") = type;
        s.Execute();
    }

    // A data set whose own order is not the table's key order.
    std::unique_ptr<TOEDataSet> Rows(const QString& sql) {
        // Opened before returning, so the data set starts on its first row.
        auto ds = std::make_unique<TOEDataSet>(db_.get());
        ds->SetSQL(sql);
        ds->Open();
        return ds;
    }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(SearchDialog, OffersTheStoredColumnsWithAnEditorForTheirType) {
    auto clients = Rows("select * from qxclient");
    Tfrmsearch search("qxclient", clients.get(), db_.get(), false);
    search.show();
    EXPECT_EQ(search.windowTitle(), "Search");
    EXPECT_EQ(Part<QLabel>(search, "Label1")->text(), "equal to");
    EXPECT_EQ(Part<QCheckBox>(search, "cbFullString")->text(), "Match Full String");
    EXPECT_EQ(Part<QCheckBox>(search, "cbCaseSensitive")->text(), "Case Sensitive");
    EXPECT_EQ(Part<QPushButton>(search, "btOK")->text(), "OK");
    EXPECT_EQ(Part<QPushButton>(search, "btCancel")->text(), "Cancel");
    EXPECT_TRUE(Part<QComboBox>(search, "RxDBLookupCombo1")->isEnabled());

    QStringList expected;
    const TDictionary dict = TDictionary::LoadFromDirectory(SourceDataDir() + "/dictionary");
    for (const TDictField* f : dict.StoredFields("QXCLIENT")) expected << f->field_alas;
    // The column list follows the dictionary's stored fields for QXCLIENT, in order and by alias,
    // and the first, Client Code, is selected.
    EXPECT_EQ(search.ColumnAliases(), expected);
    EXPECT_EQ(Part<QComboBox>(search, "RxDBLookupCombo1")->currentText(), "Client Code");

    struct Case {
        const char* table;
        const char* alias;
        bool text, number, reference, date;
    };
    const Case cases[] = {
        {"qxclient", "Client Code", true, false, false, false},
        {"qxclient", "Client Importance Rating", false, true, false, false},
        {"qxcalls", "Date Opened", false, false, false, true},
        {"qxcalls", "Major Call Type", false, false, true, false},
        {"qxcalls", "Problem Description", false, false, false, false},
    };
    // Text columns show the edit box and both match options, numbers show only the edit box,
    // references show the code lookup and dates the date editor. Problem Description shows none of
    // these.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        Tfrmsearch s(c.table, clients.get(), db_.get(), false);
        s.show();
        s.SelectColumn(c.alias);
        auto* e = Part<QLineEdit>(s, "EditBox");
        EXPECT_EQ(e->isVisible(), c.text || c.number);
        EXPECT_EQ(Part<QCheckBox>(s, "cbFullString")->isVisible(), c.text);
        EXPECT_EQ(Part<QCheckBox>(s, "cbCaseSensitive")->isVisible(), c.text);
        EXPECT_EQ(Part<THKWDBReference>(s, "tempdbref")->isVisible(), c.reference);
        EXPECT_EQ(Part<QDateEdit>(s, "tempdate")->isVisible(), c.date);
    }
    // A number box takes only digits, as many as the column holds.
    search.SelectColumn("Client Importance Rating");
    auto* editBox = Part<QLineEdit>(search, "EditBox");
    // "x" is refused as a non-digit, "7" fills the box, and "8" is refused because the column
    // holds one digit.
    for (const char* k : {"x", "7", "8"}) PressKey(editBox, Qt::Key_A, Qt::NoModifier, k);
    EXPECT_EQ(editBox->text(), "7");
}

TEST_P(SearchDialog, TextIsFoundInKeyOrderAsTypedWithWildcardsTakenLiterally) {
    struct Case {
        const char* text;
        bool fullString;
        bool caseSensitive;
        const char* found;  // "" = no match
    };
    // The data set is sorted by code descending, yet "acme" finds AAA, the lowest code whose name
    // contains it ignoring case. A case-insensitive "ACME SOUTH" matches AAA and MMM and AAA wins,
    // while a case-sensitive one matches only MMM. "50%" finds only B50 and "a_" only U_1, since %
    // and _ are taken literally.
    const Case cases[] = {
        {"acme", false, false, "AAA"},        {"Acme", false, true, "ZZZ"},
        {"ACME SOUTH", true, false, "AAA"},   {"ACME SOUTH", true, true, "MMM"},
        {"acme sou", true, false, ""},        {"50%", false, false, "B50"},
        {"a_", false, false, "U_1"},          {"o'brien: 1", false, false, "QQQ"},
        {"O'Brien: 100%", true, true, "QQQ"}, {"nobody", false, false, ""},
    };
    auto clients = Rows("select code, clname from qxclient order by code desc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui::ScriptedAnswerer answers;
        clients->First();
        Tfrmsearch search("QXCLIENT", clients.get(), db_.get(), false);
        search.show();
        search.SelectColumn("Client Name");
        Part<QLineEdit>(search, "EditBox")->setText(c.text);
        Part<QCheckBox>(search, "cbFullString")->setChecked(c.fullString);
        Part<QCheckBox>(search, "cbCaseSensitive")->setChecked(c.caseSensitive);
        // OK accepts and hides the dialog whether or not a match is found, and the title changes
        // to Searching....
        search.btOKClick();
        EXPECT_EQ(search.result(), QDialog::Accepted);
        EXPECT_FALSE(search.isVisible());
        EXPECT_EQ(search.windowTitle(), "Searching...");
        if (*c.found) {
            EXPECT_TRUE(search.Found());
            EXPECT_EQ(clients->FieldByName("code").AsString(), c.found);
            EXPECT_EQ(answers.Count(), 0);
        } else {
            EXPECT_FALSE(search.Found());
            // With no match the data set stays on its first row, which is ZZZ in this order.
            EXPECT_EQ(clients->FieldByName("code").AsString(), "ZZZ") << "the data set stays";
            EXPECT_EQ(answers.Texts(), QStringList{"No matches found"});
            ASSERT_EQ(answers.Count(), 1);
            EXPECT_EQ(answers.Records()[0].kind, ui::Kind::Error);
        }
    }
}

TEST_P(SearchDialog, NumbersDatesAndCodesAreFoundExactly) {
    struct Case {
        const char* table;
        const char* sql;
        const char* alias;
        QString value;  // typed number, code, or date "yyyy-MM-dd"
        const char* key;
        QVariant found;  // invalid = no match
    };
    // Rating 3 matches ZZZ and MMM, and MMM comes first in key order. Date Opened matches the
    // whole day: call 1's day leaves out call 2, one second before it, and call 3, at the next
    // midnight. SOFTWARE matches calls 2, 3 and 4, and 2 is the lowest. An empty value, or a
    // column without an editor, finds nothing.
    const Case cases[] = {
        {"qxclient", "select code, imprate from qxclient order by code desc",
         "Client Importance Rating", "3", "code", "MMM"},
        {"qxclient", "select code, imprate from qxclient order by code desc",
         "Client Importance Rating", "", "code", QVariant()},
        {"qxclient", "select code, imprate from qxclient order by code desc",
         "Client Importance Rating", "9", "code", QVariant()},
        {"qxcalls", "select * from qxcalls order by callnumber desc", "Date Opened", "2024-03-05",
         "callnumber", 1},
        {"qxcalls", "select * from qxcalls order by callnumber desc", "Date Opened", "2024-03-06",
         "callnumber", 3},
        {"qxcalls", "select * from qxcalls order by callnumber desc", "Date Opened", "2024-03-07",
         "callnumber", QVariant()},
        {"qxcalls", "select * from qxcalls order by callnumber desc", "Date Opened", "2024-03-08",
         "callnumber", 4},
        {"qxcalls", "select * from qxcalls order by callnumber desc", "Major Call Type", "SOFTWARE",
         "callnumber", 2},
        {"qxcalls", "select * from qxcalls order by callnumber desc", "Major Call Type", "NETWORK",
         "callnumber", QVariant()},
        {"qxcalls", "select * from qxcalls order by callnumber desc", "Problem Description", "",
         "callnumber", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + " = " + c.value.toStdString());
        ui::ScriptedAnswerer answers;
        auto rows = Rows(c.sql);
        const QString first = rows->FieldByName(c.key).AsString();
        Tfrmsearch search(c.table, rows.get(), db_.get(), false);
        search.show();
        search.SelectColumn(c.alias);
        // Fills whichever editor the column shows: the date editor, the code lookup or the edit
        // box.
        if (auto* date = Part<QDateEdit>(search, "tempdate"); date->isVisible())
            date->setDate(QDate::fromString(c.value, Qt::ISODate));
        else if (auto* lookup = Part<THKWDBReference>(search, "tempdbref"); lookup->isVisible())
            lookup->SetCode(c.value);
        else
            Part<QLineEdit>(search, "EditBox")->setText(c.value);
        search.btOKClick();
        EXPECT_EQ(search.Found(), c.found.isValid());
        if (c.found.isValid()) {
            EXPECT_EQ(rows->FieldByName(c.key).AsString(), c.found.toString());
            EXPECT_EQ(answers.Count(), 0);
        } else {
            // The row from before the search stays, the first in the data set's own order.
            EXPECT_EQ(rows->FieldByName(c.key).AsString(), first);
            EXPECT_EQ(answers.Texts(), QStringList{"No matches found"});
        }
    }
}

TEST_P(SearchDialog, ReferenceColumnsUseADescribedCodeLookup) {
    auto calls = Rows("select * from qxcalls");
    Tfrmsearch search("qxcalls", calls.get(), db_.get(), false);
    search.show();
    search.SelectColumn("Assigned To");
    auto* lookup = Part<THKWDBReference>(search, "tempdbref");
    ASSERT_TRUE(lookup->isVisible());
    // Assigned To looks codes up in QXUSERS, and a known code gets a description.
    EXPECT_EQ(lookup->Table(), "QXUSERS");
    EXPECT_FALSE(lookup->DropDownButton()->isHidden());
    lookup->SetCode("ADMIN");
    EXPECT_FALSE(lookup->Description().isEmpty());

    // Changing the column starts from an empty lookup set up for the new one.
    search.SelectColumn("Major Call Type");
    EXPECT_EQ(lookup->Code(), "");
    EXPECT_EQ(lookup->Table(), "QXPTMAJR");
    lookup->SetCode("HARDWARE");
    // The description comes from the matching QXPTMAJR row.
    EXPECT_EQ(lookup->Description(), "Hardware");
}

TEST_P(SearchDialog, EnterSearchesFromAModalDialog) {
    ui::ScriptedAnswerer answers;
    auto clients = Rows("select code, clname from qxclient order by code desc");
    Tfrmsearch search("qxclient", clients.get(), db_.get(), false);
    // The callback runs once the dialog shows modally. Return in the edit box acts as OK, and with
    // case sensitivity left off the typed name finds QQQ.
    auto watch = WhenModalShows<Tfrmsearch>([](Tfrmsearch* shown) {
        shown->SelectColumn("Client Name");
        auto* box = shown->findChild<QLineEdit*>("EditBox");
        box->setText("o'BRIEN");
        PressKey(box, Qt::Key_Return);
    });
    EXPECT_EQ(search.exec(), QDialog::Accepted);
    EXPECT_TRUE(search.Found());
    EXPECT_EQ(clients->FieldByName("code").AsString(), "QQQ");

    Tfrmsearch cancelled("qxclient", clients.get(), db_.get(), false);
    auto cancelWatch = WhenModalShows<Tfrmsearch>(
        [](Tfrmsearch* shown) { shown->findChild<QPushButton*>("btCancel")->click(); });
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
    EXPECT_EQ(answers.Count(), 0);
}

TEST_P(SearchDialog, CallWindowFindsACallByItsNumber) {
    auto call = std::make_unique<TOEDataSet>(db_.get());
    // Starts on call 3, and each case then types a call number.
    call->SetSQL("select * from qxcalls where callnumber = :cnumber");
    call->ParamByName("cnumber") = 3;
    call->Open();

    struct Case {
        const char* typed;
        int shown;
        const char* message;  // "" = none
    };
    // "1" moves to call 1, and "99" finds nothing, so call 1 stays. An empty entry fails integer
    // conversion and call 1 stays, then "4" moves to call 4. The data set holds one row
    // throughout.
    const Case cases[] = {
        {"1", 1, ""},
        {"99", 1, "No matches found"},
        {"", 1, "'' is not a valid integer value"},
        {"4", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::ScriptedAnswerer answers;
        // The last argument selects call-number mode, in which the column choice is disabled and
        // the edit box is shown.
        Tfrmsearch search("qxcalls", call.get(), db_.get(), true);
        search.show();
        EXPECT_FALSE(Part<QComboBox>(search, "RxDBLookupCombo1")->isEnabled());
        EXPECT_TRUE(Part<QLineEdit>(search, "EditBox")->isVisible());
        Part<QLineEdit>(search, "EditBox")->setText(c.typed);
        search.btOKClick();
        EXPECT_EQ(search.result(), QDialog::Accepted);
        EXPECT_EQ(call->RecordCount(), 1);
        EXPECT_EQ(call->FieldByName("callnumber").AsInteger(), c.shown);
        if (*c.message) {
            EXPECT_FALSE(search.Found());
            EXPECT_EQ(answers.Texts(), QStringList{c.message});
        } else {
            EXPECT_TRUE(search.Found());
            // CurrentSerial reports the call number found.
            EXPECT_EQ(search.CurrentSerial().toInt(), c.shown);
            EXPECT_EQ(answers.Count(), 0);
        }
    }
}

// Each test runs on SQLite and on Postgres and is named after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, SearchDialog,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
