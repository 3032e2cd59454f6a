/*
 * Checks the password digest against fixed password and digest pairs, then checks login validation
 * on each backend against digests written straight into qxusers. The login test drives a splash
 * form through a host whose data module is opened as the administrator on the test data area.
 * Scripted answers catch the refusal messages so they can be counted and read.
 */
#include "framework/login/passworddigest.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "framework/login/datamodulebase.h"
#include "framework/login/loginhost.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

// The stored form of a password, as every database of the system holds it.
const struct Vector {
    const char* password;
    const char* digest;
} kVectors[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"pa:ss w\xc3\xb6rd", "8F642FBD5535269D4114CE194BA13B11"},  // UTF-8 bytes
};

// Each digest must match as exact upper-case hex text.
TEST(PasswordDigest, KnownVectors) {
    for (const Vector& v : kVectors)
        EXPECT_EQ(PasswordDigest(QString::fromUtf8(v.password)), QLatin1String(v.digest))
            << '"' << v.password << '"';
}

// A login window over a data module opened on a test data area.
class Host : public TLoginHost {
public:
    // Opens the data module as ADMIN with the area's connect string and admin password. The host
    // hands out this one module for every request.
    explicit Host(const TestDataArea& area) {
        data_.ConnectStringOverride = area.ConnectString();
        data_.Open(QString(), area.Kind(), QStringLiteral("ADMIN"), area.AdminPassword());
    }
    TLoginState& LoginState() override { return state_; }
    TDataModuleBase* CreateDataModule(const QString&, const QString&) override { return &data_; }
    TDataModuleBase* DataModule() override { return &data_; }
    // Index checks are skipped here.
    void CheckIndex(const QString&, const QString&, const QString&,
                    const std::function<void(const QString&)>&) override {}

private:
    TLoginState state_;
    TDataModuleBase data_;
};

class StoredDigest : public ::testing::TestWithParam<Backend> {};

// The digests are stored as the literal vectors: a login matches only the
// upper-case digest of exactly the typed password.
TEST_P(StoredDigest, LoginMatchesOnlyTheUpperCaseDigest) {
    TestApplication();
    TestDataArea area(GetParam());
    {
        auto db = area.Connect();
        THstmt s(*db);
        s.SetSQL(
            "insert into qxusers (code, password, sname, firstname, isadmin) values (:c, :p, 'X', "
            "'Y', 'F')");
        // The third row holds the second vector's digest in lower case, so even the right password
        // cannot match it.
        const char* rows[][2] = {{"EMPTY", kVectors[0].digest},
                                 {"ABC", kVectors[1].digest},
                                 {"LOWER", "900150983cd24fb0d6963f7d28e17f72"}};
        for (const auto& r : rows) {
            s.ParamByName("c") = QString::fromLatin1(r[0]);
            s.ParamByName("p") = QString::fromLatin1(r[1]);
            s.Execute();
        }
    }
    Host host(area);
    TSplashForm form(host);
    form.show();
    ui::ScriptedAnswerer answers;
    struct Case {
        const char* user;
        const char* password;
        bool valid;
    } cases[] = {
        {"EMPTY", "", true},   {"EMPTY", " ", false}, {"abc", "abc", true},
        {"ABC", "ABC", false}, {"ABC", "", false},    {"LOWER", "abc", false},
    };
    int refusals = 0;
    // The user code matches regardless of case, so "abc" finds ABC. The password must be exactly
    // the one digested: a space, a change of case or an empty entry is refused.
    for (const Case& c : cases) {
        EXPECT_EQ(form.ValidateUser(c.user, c.password), c.valid)
            << c.user << " / \"" << c.password << '"';
        if (!c.valid) ++refusals;
    }
    // Each refused case raises exactly one error, and every one of them reads "Incorrect
    // Password".
    EXPECT_EQ(answers.Count(ui::Kind::Error), refusals);
    for (const QString& text : answers.Texts()) EXPECT_EQ(text, "Incorrect Password");
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredDigest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
