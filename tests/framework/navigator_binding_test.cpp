// Editors bound to fields of a data set: what they show, when they write,
// the nullable date editor, and edit masks turned into Qt input masks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <memory>

#include "framework/databinding/datasource.h"
#include "framework/databinding/inputmask.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

// Lets gtest print QString values as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Every test that builds widgets calls this first, so that an application object exists.
QApplication& App() { return TestApplication(); }

// Selecting all and then inserting replaces the text the way an edit does, rather than setting it
// outright, so the binding sees a change made by typing.
void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->insert(text);
}

// Each edit mask has the form mask;save-literals flag;blank character. The cases show "9" (an
// optional digit) becoming Qt's "0", "0" becoming "9", "L" becoming "A", "<>" becoming "!", "_"
// becoming a blank, and the save flag defaulting to true. For example, "!99/99/0000;1;_" drops the
// "!" and swaps the digit marks, which gives "00/00/9999;_".
TEST(InputMask, MaskCharactersKeepTheirMeaning) {
    const struct {
        const char* editMask;
        const char* qtMask;
        bool saveLiterals;
    } cases[] = {
        {"!99/99/0000;1;_", "00/00/9999;_", true},  // optional and required digits
        {"(999) 000-0000;0;_", "(000) 999-9999;_", false},
        {">LL-00;1; ", ">AA-99; ", true},    // letters, upper case
        {"AaCc", "NnXx;_", true},            // letter-or-digit, any character
        {"<>ll#", "!aa#;_", true},           // case conversion off, digit or sign
        {"\\A\\;999", "\\A\\;000;_", true},  // literals that Qt would read as mask characters
        {"LL_00", "AA 99;_", true},          // "_" is a blank
        {"00:00;1;*", "99:99;*", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        const TInputMask m = TranslateInputMask(c.editMask);
        EXPECT_EQ(m.qtMask, QString(c.qtMask)) << c.editMask;
        EXPECT_EQ(m.saveLiterals, c.saveLiterals) << c.editMask;
    }

    // With save-literals 0 the value drops the mask's literal characters, and a blank "_" becomes
    // a space: "(55_) 123-4567" gives "55 1234567". An all-blank text gives an empty value.
    const TInputMask phone = TranslateInputMask("(999) 000-0000;0;_");
    EXPECT_EQ(MaskedTextToValue(phone, "(555) 123-4567"), "5551234567");
    EXPECT_EQ(MaskedTextToValue(phone, "(55_) 123-4567"), "55 1234567");
    EXPECT_EQ(MaskedTextToValue(phone, "(___) ___-____"), "");
    // With save-literals 1 the literals stay in the value, but an entry in which no character was
    // typed is still stored as empty.
    const TInputMask kept = TranslateInputMask("(999) 000-0000;1;_");
    EXPECT_EQ(MaskedTextToValue(kept, "(555) 123-4567"), "(555) 123-4567");
    EXPECT_EQ(MaskedTextToValue(kept, "(___) ___-____"), "");
}

TEST(NullableDateEdit, HoldsADateOrNothing) {
    App();
    // The second argument decides whether the time is kept: with false the value comes back cut to
    // midnight, with true it comes back exactly as set.
    TNullableDateEdit date(nullptr, false);
    EXPECT_TRUE(date.IsNull());
    EXPECT_FALSE(date.Value().isValid());
    const QDateTime d(QDate(2024, 2, 29), QTime(13, 45));
    date.SetValue(d);
    EXPECT_FALSE(date.IsNull());
    EXPECT_EQ(date.Value(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // A value equal to the zero date is treated as no date at all.
    date.SetValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));  // the zero date
    EXPECT_TRUE(date.IsNull());

    TNullableDateEdit stamp(nullptr, true);
    stamp.SetValue(d);
    EXPECT_EQ(stamp.Value(), d);
    int edits = 0;
    // Clearing the editor with Delete must report exactly one edit through valueEdited.
    QObject::connect(&stamp, &TNullableDateEdit::valueEdited, [&] { ++edits; });
    stamp.selectAll();
    PressKey(&stamp, Qt::Key_Delete);
    EXPECT_TRUE(stamp.IsNull());
    EXPECT_EQ(edits, 1);
    // Typing into an empty editor starts from today.
    TypeText(&stamp, "1");
    // Typing one digit into an empty editor gives a value in the current year, not a null.
    EXPECT_FALSE(stamp.IsNull());
    EXPECT_EQ(stamp.Value().date().year(), QDate::currentDate().year());
}

// Every test runs once for each database backend. SetUp seeds a client, a contact with a
// multi-line comment and a date of birth, and an action type whose sysact is null.
class FieldBindingTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        App();
        db_ = area_.Connect();
        Exec("insert into qxclient (code, clname) values ('ACME', 'Acme')");
        THstmt s(*db_);
        s.SetSQL(
            "insert into qxclicon (clpercode, cl_code, surname, title, dob, imprate, comments, "
            "workphone) "
            "values ('JS', 'ACME', 'Smith', 'Ms', :dob, 3, :comments, '5551234567')");
        // The values are passed as parameters, so the newline and the "%" in the comment reach the
        // database unchanged.
        s.ParamByName("dob") = QDateTime(QDate(1980, 5, 6), QTime(0, 0));
        s.ParamByName("comments") = QString("first line\nsecond: 100%");
        s.Execute();
        Exec("insert into qxacttyp (code, actdesc, sysact) values ('NOFLAG', 'No flag', null)");
    }
    void Exec(const QString& sql) {
        THstmt s(*db_);
        s.SetSQL(sql);
        s.Execute();
    }
    // Reads the value with a separate query, so written values are checked in the database rather
    // than in the data set under test.
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

TEST_P(FieldBindingTest, EditorsShowTheRowAndWriteOnlyWhileEditing) {
    TOEDataSet contacts(db_.get());
    contacts.SetSQL("select * from qxclicon");
    // The table and key fields the data set writes through; Post and Cancel below rely on them.
    contacts.SetUpdateTarget("qxclicon", {"cl_code", "clpercode"});
    TDataSource source(&contacts);
    QWidget form;
    auto* surname = new QLineEdit(&form);
    auto* phone = new QLineEdit(&form);
    auto* comments = new QPlainTextEdit(&form);
    auto* title = new QComboBox(&form);
    // Each item shows a caption and carries the stored value as item data; the seeded "Ms" is
    // shown as "Miss".
    title->addItem("Mister", "Mr");
    title->addItem("Miss", "Ms");
    title->addItem("Doctor", "Dr");
    auto* rating = new QSpinBox(&form);
    auto* ratingText = new QLineEdit(&form);
    auto* born = new TNullableDateEdit(&form);
    TFieldBinding::Bind(surname, &source, "surname");
    // The fourth argument is an edit mask: the field holds "5551234567" and the editor shows
    // "(555) 123-4567", because save-literals is 0 and the literals are left out of the stored
    // value.
    TFieldBinding::Bind(phone, &source, "workphone", "(999) 000-0000;0;_");
    TFieldBinding::Bind(comments, &source, "comments");
    TFieldBinding::Bind(title, &source, "title");
    TFieldBinding::Bind(rating, &source, "imprate");
    // Two editors bound to one field check that a value written through one reaches the other on
    // Notify.
    TFieldBinding::Bind(ratingText, &source, "imprate");
    TFieldBinding::Bind(born, &source, "dob");
    // InWindow finds the bindings under the form that belong to this data set, which here means
    // the seven editors bound above.
    EXPECT_EQ(TFieldBinding::InWindow(&form, &contacts).size(), 7);
    EXPECT_EQ(TFieldBinding::Of(surname)->FieldName(), "surname");

    // Closed: empty and read-only.
    EXPECT_TRUE(surname->isReadOnly());
    EXPECT_EQ(surname->text(), "");
    // Opening the source fills every editor from the current row.
    source.Open();
    EXPECT_EQ(surname->text(), "Smith");
    EXPECT_EQ(phone->displayText(), "(555) 123-4567");
    EXPECT_EQ(comments->toPlainText(), "first line\nsecond: 100%");
    EXPECT_EQ(title->currentText(), "Miss");
    EXPECT_EQ(rating->value(), 3);
    EXPECT_EQ(born->Value(), QDateTime(QDate(1980, 5, 6), QTime(0, 0)));

    // Browsing: nothing can be changed.
    EXPECT_TRUE(surname->isReadOnly());
    EXPECT_TRUE(comments->isReadOnly());
    EXPECT_FALSE(title->isEnabled());
    EXPECT_TRUE(rating->isReadOnly());
    EXPECT_TRUE(born->isReadOnly());
    // Typing while browsing neither changes the field nor keeps the typed text: the editor shows
    // the field's value again.
    Type(surname, "Jones");
    EXPECT_EQ(contacts.FieldByName("surname").AsString(), "Smith");
    EXPECT_EQ(surname->text(), "Smith");

    // Editing: each change goes into its field at once.
    source.Edit();
    EXPECT_FALSE(surname->isReadOnly());
    EXPECT_TRUE(title->isEnabled());
    // The quote, colon and percent sign are checked again after Post, to show the text reaches the
    // database unchanged.
    Type(surname, "O'Neil: 50%");
    EXPECT_EQ(contacts.FieldByName("surname").AsString(), "O'Neil: 50%");
    Type(phone, "6667778888");
    EXPECT_EQ(contacts.FieldByName("workphone").AsString(), "6667778888");
    comments->setPlainText("changed");
    EXPECT_EQ(contacts.FieldByName("comments").AsString(), "changed");
    title->setCurrentIndex(2);
    EXPECT_EQ(contacts.FieldByName("title").AsString(), "Dr");
    // A number being typed stays as typed while the field holds its value.
    Type(ratingText, "4.");
    EXPECT_EQ(contacts.FieldByName("imprate").AsFloat(), 4.0);
    source.Notify();
    EXPECT_EQ(ratingText->text(), "4.");
    EXPECT_EQ(rating->value(), 4);
    born->setDateTime(QDateTime(QDate(1981, 7, 8), QTime(0, 0)));
    EXPECT_EQ(contacts.FieldByName("dob").AsDateTime().date(), QDate(1981, 7, 8));
    // Clearing the date editor stores null; an emptied line edit also stores null rather than an
    // empty string.
    born->selectAll();
    PressKey(born, Qt::Key_Delete);
    EXPECT_TRUE(contacts.FieldByName("dob").IsNull());
    Type(surname, "");
    EXPECT_TRUE(contacts.FieldByName("surname").IsNull());
    // The surname is typed again before Post, so the row written holds this text, and the database
    // check below expects it.
    Type(surname, "O'Neil: 50%");
    source.Post();
    EXPECT_TRUE(surname->isReadOnly());

    EXPECT_EQ(One("select surname from qxclicon where clpercode = 'JS'").toString(), "O'Neil: 50%");
    EXPECT_EQ(One("select workphone from qxclicon where clpercode = 'JS'").toString(),
              "6667778888");
    EXPECT_EQ(One("select title from qxclicon where clpercode = 'JS'").toString(), "Dr");
    EXPECT_EQ(One("select imprate from qxclicon where clpercode = 'JS'").toInt(), 4);
    // dob is null in the database because the date editor was cleared before Post.
    EXPECT_TRUE(One("select dob from qxclicon where clpercode = 'JS'").isNull());

    // A key editor kept read-only while editing.
    auto* code = new QLineEdit(&form);
    TFieldBinding* key = TFieldBinding::Bind(code, &source, "clpercode");
    // SetReadOnly on a binding takes precedence over the data set state: the key editor stays
    // read-only while editing and typed text is not stored; SetReadOnly(false) makes it editable
    // again.
    key->SetReadOnly(true);
    source.Edit();
    EXPECT_TRUE(code->isReadOnly());
    Type(code, "XX");
    EXPECT_EQ(contacts.FieldByName("clpercode").AsString(), "JS");
    key->SetReadOnly(false);
    EXPECT_FALSE(code->isReadOnly());
    source.Cancel();
}

// A check box writes "T" or "F" to its field and shows a null field as partially checked.
TEST_P(FieldBindingTest, CheckBoxesStoreTheirTwoValues) {
    TOEDataSet types(db_.get());
    types.SetSQL("select * from qxacttyp order by code");
    types.SetUpdateTarget("qxacttyp", {"code"});
    TDataSource source(&types);
    QWidget form;
    auto* flag = new QCheckBox(&form);
    TFieldBinding::Bind(flag, &source, "sysact");
    source.Open();
    ASSERT_TRUE(types.Locate("code", "NOFLAG"));
    source.Notify();
    // A null field shows as grey, and while browsing the box is disabled.
    EXPECT_EQ(flag->checkState(), Qt::PartiallyChecked);  // null: grey
    EXPECT_FALSE(flag->isEnabled());
    ASSERT_TRUE(types.Locate("code", "OPEN"));
    source.Notify();
    EXPECT_EQ(flag->checkState(), Qt::Checked);
    source.Edit();
    // In edit mode one click turns the checked box off and writes "F" to the field, which Post
    // then stores.
    flag->click();
    EXPECT_EQ(types.FieldByName("sysact").AsString(), "F");
    source.Post();
    EXPECT_EQ(One("select sysact from qxacttyp where code = 'OPEN'").toString(), "F");
    ASSERT_TRUE(types.Locate("code", "NOFLAG"));
    source.Notify();
    source.Edit();
    flag->click();  // from grey, a click decides
    // Starting from grey, one click leaves the box either checked or unchecked, and the field
    // holds the letter that matches.
    EXPECT_NE(flag->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(types.FieldByName("sysact").AsString(), flag->isChecked() ? "T" : "F");
    source.Cancel();
    // Cancel restores the null field, and the box goes back to grey.
    EXPECT_EQ(flag->checkState(), Qt::PartiallyChecked);
}

// Each backend gets a named instance; NameOf supplies the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, FieldBindingTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
