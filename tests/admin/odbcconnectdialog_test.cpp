// The "&Connect..." dialog of an ODBC import source, against data sources
// written into the test's own ODBC configuration for a database of each
// kind: the data source listed and chosen with a user and password, a whole
// connect string, Cancel; the string given back connects without a prompt
// and the password is never shown.
#include "admin/importexport/widgets/odbcconnectdialog.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/odbc/administrator.h"
#include "platform/odbc/connectstring.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/backends.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::AskOdbcConnection;
using quenadmin::TOdbcConnectDialog;

// Whether any text the dialog shows holds `secret`.
bool Shows(TOdbcConnectDialog* d, const QString& secret) {
    for (const QLabel* l : d->findChildren<QLabel*>())
        if (l->text().contains(secret)) return true;
    for (const QLineEdit* e : d->findChildren<QLineEdit*>())
        if (e->echoMode() == QLineEdit::Normal && e->text().contains(secret)) return true;
    for (int i = 0; i < d->LBoxDataSources->count(); ++i)
        if (d->LBoxDataSources->item(i)->text().contains(secret)) return true;
    return d->windowTitle().contains(secret);
}

class OdbcConnectDialog : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        base_ = std::make_unique<TestDatabase>(GetParam());
        // One name per kind: the driver manager keeps what it read of the file.
        source_ = QStringLiteral("Quenrix Import %1").arg(NameOf(GetParam()));
        const QString cs = base_->ConnectString();
        user_ = ConnectAttribute(cs, "UID");
        password_ = ConnectAttribute(cs, "PWD");
        // The database as a user data source, without its login.
        QList<QPair<QString, QString>> attributes;
        QString driver;
        for (const TConnectAttribute& a : SplitConnectString(cs)) {
            if (a.key.compare("Driver", Qt::CaseInsensitive) == 0)
                driver = a.value;
            else if (!QStringList({"UID", "PWD"}).contains(a.key, Qt::CaseInsensitive))
                attributes << qMakePair(a.key, a.value);
        }
        TOEAdministrator::AddUserDataSource(source_, driver, attributes);
        auto db = base_->Connect();
        db->ExecSQL("create table source (name varchar(20))");
        db->ExecSQL("insert into source values ('Ann')");
    }
    void TearDown() override { TOEAdministrator::RemoveUserDataSource(source_); }

    // The string connects as given (the driver never prompts) and reads the table.
    void ExpectConnects(const QString& connect) {
        THdbc db;
        db.ConnectString = connect;
        ASSERT_NO_THROW(db.Connect()) << NameOf(GetParam());
        EXPECT_EQ(SelectValue(db, "select name from source").toString(), "Ann");
    }
    // Runs the dialog with `step` as the user.
    std::optional<QString> Ask(const QString& initial,
                               std::function<void(TOdbcConnectDialog*)> step) {
        auto watch = WhenModalShows<TOdbcConnectDialog>(step);
        std::optional<QString> result = AskOdbcConnection(initial, nullptr);
        EXPECT_EQ(watch.Shown(), 1);
        return result;
    }

    std::unique_ptr<TestDatabase> base_;
    QString user_, password_;
    QString source_;
};

TEST_P(OdbcConnectDialog, DataSourceChosenWithUserAndPassword) {
    // The user and password typed; a password with ";" and "}" is braced.
    const QString user = user_.isEmpty() ? QStringLiteral("jo") : user_;
    const QString password = password_.isEmpty() ? QStringLiteral("p;w}d") : password_;
    const auto chosen = Ask("", [&](TOdbcConnectDialog* d) {
        EXPECT_TRUE(d->RBDataSource->isChecked());
        EXPECT_FALSE(d->BtnOk->isEnabled());  // nothing chosen yet
        const auto found = d->LBoxDataSources->findItems(source_, Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        ClickOn(d->LBoxDataSources->viewport(),
                d->LBoxDataSources->visualItemRect(found[0]).center());
        EXPECT_TRUE(d->BtnOk->isEnabled());
        TypeText(d->EdtUser, user);
        TypeText(d->EdtPassword, password);
        EXPECT_FALSE(Shows(d, password));
        SaveScreenshot(d, QStringLiteral("odbc_connect_dialog_%1").arg(NameOf(GetParam())));
        ClickOn(d->BtnOk);
    });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, "DSN=" + source_ + ";UID=" + BraceConnectValue(user) +
                           ";PWD=" + BraceConnectValue(password));
    if (GetParam() == Backend::Sqlite) {
        EXPECT_EQ(*chosen, "DSN=" + source_ + ";UID=jo;PWD={p;w}}d}");
    }
    ExpectConnects(*chosen);

    // Shown again with that string: the same choice, the password hidden;
    // Cancel gives nothing.
    const auto cancelled = Ask(*chosen, [&](TOdbcConnectDialog* d) {
        ASSERT_NE(d->LBoxDataSources->currentItem(), nullptr);
        EXPECT_TRUE(d->LBoxDataSources->currentItem()->text().startsWith(source_));
        EXPECT_EQ(d->EdtUser->text(), user);
        EXPECT_EQ(d->EdtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d->ConnectString(), *chosen);
        EXPECT_FALSE(Shows(d, password));
        ClickOn(d->BtnCancel);
    });
    EXPECT_FALSE(cancelled.has_value());
}

TEST_P(OdbcConnectDialog, WholeConnectStringKeepsItsPasswordHidden) {
    const QString cs = base_->ConnectString();
    const auto chosen = Ask(cs, [&](TOdbcConnectDialog* d) {
        EXPECT_TRUE(d->RBConnectString->isChecked());
        EXPECT_FALSE(d->LBoxDataSources->isEnabled());
        EXPECT_EQ(d->EdtConnectString->text(), DropConnectAttributes(cs, {"PWD"}));
        EXPECT_EQ(d->EdtPassword->text(), password_);
        if (!password_.isEmpty()) EXPECT_FALSE(Shows(d, password_));
        // Emptied, there is nothing to connect with.
        d->EdtConnectString->selectAll();
        PressKey(d->EdtConnectString, Qt::Key_Delete);
        EXPECT_FALSE(d->BtnOk->isEnabled());
        TypeText(d->EdtConnectString, DropConnectAttributes(cs, {"PWD"}));
        ClickOn(d->BtnOk);
    });
    ASSERT_TRUE(chosen.has_value());
    ExpectConnects(*chosen);

    // A data source that is not listed stays as a connect string.
    const auto unlisted = Ask("DSN=Gone;UID=jo;PWD=Zq9", [&](TOdbcConnectDialog* d) {
        EXPECT_TRUE(d->RBConnectString->isChecked());
        EXPECT_EQ(d->EdtConnectString->text(), "DSN=Gone");
        EXPECT_EQ(d->EdtUser->text(), "jo");
        EXPECT_FALSE(Shows(d, "Zq9"));
        PressKey(d->EdtUser, Qt::Key_Return);  // OK is the default button
    });
    EXPECT_EQ(unlisted.value_or("none"), "DSN=Gone;UID=jo;PWD=Zq9");
}

// What the dialog reads from a string it is given and the string it gives.
TEST(OdbcConnectStrings, ReadAndWritten) {
    struct Case {
        QString given, source, connectString, user, password, written;
    };
    const Case cases[] = {
        {"DSN=calls;UID=jo;PWD=x", "calls", "", "jo", "x", "DSN=calls;UID=jo;PWD=x"},
        {"dsn={a;b};pwd={p}}w}", "a;b", "", "", "p}w", "DSN={a;b};PWD={p}}w}"},
        {"Driver=SQLite3;Database=/d/q.db;Password=s;UID=u", "",
         "Driver=SQLite3;Database=/d/q.db;UID=u", "", "s",
         "Driver=SQLite3;Database=/d/q.db;UID=u;PWD=s"},
        {"DSN=calls;Database=other", "", "DSN=calls;Database=other", "", "",
         "DSN=calls;Database=other"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const TOdbcConnection read = ReadOdbcConnection(c.given);
        EXPECT_EQ(read.dataSource, c.source) << c.given.toStdString();
        EXPECT_EQ(read.connectString, c.connectString) << c.given.toStdString();
        EXPECT_EQ(read.user, c.user) << c.given.toStdString();
        EXPECT_EQ(read.password, c.password) << c.given.toStdString();
        EXPECT_EQ(OdbcConnectString(read), c.written) << c.given.toStdString();
    }
    // A user typed beside a whole string takes the place of its own.
    EXPECT_EQ(OdbcConnectString({"", "Driver=X;UID=old;PWD=old", "new user", ""}),
              "Driver=X;PWD=old;UID=new user");
    EXPECT_EQ(OdbcConnectString({"", "Driver=X;UID=old", "", "p=q"}), "Driver=X;UID=old;PWD={p=q}");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, OdbcConnectDialog,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
