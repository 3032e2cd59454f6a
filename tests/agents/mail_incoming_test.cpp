// The e-mail agent's incoming pass against a real POP3 server (dovecot) and
// real databases: messages become calls with their action, text file and
// attachments, the mailbox is emptied, and nothing is lost or opened twice
// when the connection or the agent dies in the middle of a pass.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <atomic>
#include <limits>
#include <thread>

#include "agents/mail/incomingmail.h"
#include "agents/mail/maildata.h"
#include "agents/mail/mailserver.h"
#include "agents/mail/mainscreen.h"
#include "agents/mail/passreport.h"
#include "agents/mail/pop3session.h"
#include "agents/shell/lednumber.h"
#include "framework/schema/dictionary.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/agents/mail_childagent.h"
#include "tests/support/dovecot.h"
#include "tests/support/mailagent.h"
#include "tests/support/seeds.h"

namespace {

const QString kPopUser = QStringLiteral("help");
const QString kPopPassword = QStringLiteral("pop pass 7");

QByteArray Crlf(const char* text) {
    QByteArray s(text);
    s.replace("\r\n", "\n");
    s.replace("\n", "\r\n");
    return s;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// While it lives, no file of this process may grow beyond `bytes`: a write
// past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    struct rlimit old_ {};
};

class Incoming : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        f_ = std::make_unique<MailAgentFixture>(GetParam());
        pop_.AddUser(kPopUser, kPopPassword);
        pop_.Start();
        EmailSystemRow row;
        row.code = QStringLiteral("SUPPORT");
        row.server = pop_.HostAndPort();
        row.user = kPopUser;
        row.password = kPopPassword;
        f_->AddEmailSystem(row);
        ASSERT_TRUE(f_->StartAgent());
        f_->SetSettings({{QStringLiteral("in_enable"), QStringLiteral("T")}});
        Agent().SetTimeouts({10, 10, 10});
        QObject::connect(&Agent(), &quenmail::Tmainscreen::StatusShown,
                         [this](const QString& s) { status_ << s; });
    }

    quenmail::Tmainscreen& Agent() { return f_->Agent(); }
    qint64 Calls() { return f_->Count(QStringLiteral("select count(*) from qxcalls")); }
    // The call opened for the message with this subject; 0 when there is none.
    qint64 CallFor(const QString& subject) {
        return f_->Count(
            QStringLiteral("select max(callnumber) from qxcalls where probdesc = :p"),
            {{QStringLiteral("p"), QStringLiteral("Incoming Email, Subject: ") + subject}});
    }
    struct FileRow {
        qint64 fileno;
        QString path;
        QString comment;
    };
    QList<FileRow> Files(qint64 call) {
        THstmt s(f_->Db());
        s.SetSQL(QStringLiteral(
            "select fileno, callfile, cmnts from qxcalfil where calnumber = :c order by fileno"));
        s.ParamByName(QStringLiteral("c")) = call;
        s.Execute();
        QList<FileRow> out;
        while (s.Fetch())
            out.append(
                FileRow{s.Column(0).toLongLong(), s.Column(1).toString(), s.Column(2).toString()});
        return out;
    }
    QString Column(const QString& column, qint64 call) {
        return f_
            ->One(QStringLiteral("select %1 from qxcalls where callnumber = :c").arg(column),
                  {{QStringLiteral("c"), call}})
            .toString()
            .trimmed();
    }

    // Messages "<subject> 1" .. "<subject> n", each from its own sender.
    void DeliverNumbered(const QString& subject, int n) {
        for (int i = 1; i <= n; ++i)
            pop_.Deliver(kPopUser, Crlf(QStringLiteral("From: user%1@outside.example\nSubject: %2 "
                                                       "%1\n\nText %1\n")
                                            .arg(i)
                                            .arg(subject)
                                            .toUtf8()
                                            .constData()));
    }
    // Each of those messages became exactly one call.
    void ExpectOneCallEach(const QString& subject, int n) {
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(
                f_->Count(
                    "select count(*) from qxcalls where probdesc = :p",
                    {{"p", QStringLiteral("Incoming Email, Subject: %1 %2").arg(subject).arg(i)}}),
                1)
                << i;
    }
    // Messages found already opened as a call and only deleted.
    qint64 OnlyDeleted() {
        return f_->Count(
            "select count(*) from qxsyslog where lgevent like 'Email agent deleted message already "
            "opened as Call%'");
    }

    DovecotServer pop_;
    std::unique_ptr<MailAgentFixture> f_;
    QStringList status_;
};

TEST_P(Incoming, MessagesBecomeCallsWithTheirTextAndAttachments) {
    // A known contact, matched whatever the letter case of the address, and
    // a contact without an address that mail without a sender never takes.
    SeedClient(f_->Db(), "ACME", "Acme")
        .Department("IT", "IT")
        .Contact("JDOE", {{"surname", "Doe"}, {"email", "JANE.DOE@example.com  "}})
        .Contact("NOMAIL", {{"surname", "Nomail"}, {"email", ""}})
        // A row without a code is never a sender's contact.
        .Contact("", {{"surname", "Blank"}, {"email", "bob@outside.example"}});

    pop_.Deliver(kPopUser, Crlf("From: Jane Doe <jane.doe@EXAMPLE.com>\n"
                                "To: help@quenrix.test\n"
                                "Subject: Printer on fire\n"
                                "Message-ID: <m1@test>\n"
                                "\n"
                                "The printer is on fire.\n"
                                ".This line starts with a dot\n"
                                "..and this one with two\n"
                                "<b>not bold</b> & more\n"));
    Agent().Button1Click();
    const qint64 first = CallFor(QStringLiteral("Printer on fire"));
    ASSERT_EQ(first, 1000);  // the delivered settings row starts calls at 1000

    pop_.Deliver(kPopUser,
                 Crlf("From: \"Bob\" <bob@outside.example>\n"
                      "Subject: =?UTF-8?B?w4RyZ2VyIG1pdCBkZW0gRHJ1Y2tlcg==?=\n"
                      "MIME-Version: 1.0\n"
                      "Content-Type: text/html; charset=utf-8\n"
                      "Content-Transfer-Encoding: quoted-printable\n"
                      "\n"
                      "<html><body><p>Hallo <b>Welt</b> =C3=BC</p><script>alert(1)</script>\n"
                      "<img src=3D\"http://x.example/y.png\"></body></html>\n"));
    pop_.Deliver(
        kPopUser,
        Crlf("From: bob@outside.example\n"
             "Subject: Attachments\n"
             "MIME-Version: 1.0\n"
             "Content-Type: multipart/mixed; boundary=\"XX\"\n"
             "\n"
             "--XX\n"
             "Content-Type: multipart/alternative; boundary=\"YY\"\n"
             "\n"
             "--YY\n"
             "Content-Type: text/plain; charset=iso-8859-1\n"
             "Content-Transfer-Encoding: quoted-printable\n"
             "\n"
             "See the files, K=FCche.\n"
             "--YY\n"
             "Content-Type: text/html; charset=utf-8\n"
             "\n"
             "<p>See the files</p>\n"
             "--YY--\n"
             "--XX\n"
             "Content-Type: application/pdf\n"
             "Content-Disposition: attachment; filename*=UTF-8''Pr%C3%BCfbericht%20%C3%A4.pdf\n"
             "Content-Transfer-Encoding: base64\n"
             "\n"
             "JVBERi0xLjQKJcOkw7zDtsOfCg==\n"
             "--XX\n"
             "Content-Type: text/plain\n"
             "Content-Disposition: attachment; filename=\"=?UTF-8?Q?K=C3=BCche.txt?=\"\n"
             "\n"
             "first kitchen\n"
             "--XX\n"
             "Content-Type: text/plain\n"
             "Content-Disposition: attachment; filename=\"../../etc/x\"\n"
             "\n"
             "not in etc\n"
             "--XX\n"
             "Content-Type: text/html\n"
             "Content-Disposition: attachment; filename=\"1000.htm\"\n"
             "\n"
             "<script>evil()</script>\n"
             "--XX\n"
             "Content-Type: text/plain\n"
             "Content-Disposition: attachment; filename=\"..\"\n"
             "\n"
             "dots\n"
             "--XX\n"
             "Content-Type: application/octet-stream\n"
             "Content-Disposition: attachment; filename*=UTF-8''evil%0D%0Aname%07.bin\n"
             "\n"
             "control\n"
             "--XX\n"
             "Content-Type: text/plain\n"
             "Content-Disposition: attachment; filename=\"=?UTF-8?Q?K=C3=BCche.txt?=\"\n"
             "\n"
             "second kitchen\n"
             "--XX--\n"));
    pop_.Deliver(kPopUser, Crlf("Subject: Nobody sent this\n\nWho am I?\n"));
    pop_.Deliver(kPopUser, Crlf("From: BOB@outside.example\nSubject: Bob again\n\nHi\n"));
    status_.clear();
    Agent().Button1Click();

    EXPECT_EQ(pop_.MessageCount(kPopUser), 0) << f_->LogLines().join("\n").toStdString();
    EXPECT_EQ(Calls(), 5);
    EXPECT_EQ(Agent().CallsOpened(), 5);
    EXPECT_EQ(Agent().VrInMail->Value(), 5);
    EXPECT_EQ(Agent().vrReadErrors->Value(), 0) << f_->LogLines().join('\n').toStdString();
    EXPECT_EQ(status_, QStringList({"Signing into POP Server", "Retrieving messages",
                                    "Disconnecting from POP Server", ""}));

    // The first call: the known contact, the system's defaults, its action.
    EXPECT_EQ(Column("client_co", first), "ACME");
    EXPECT_EQ(Column("cldep_co", first), "IT");
    EXPECT_EQ(Column("clper_co", first), "JDOE");
    EXPECT_EQ(Column("typemajr", first), "HARDWARE");
    EXPECT_EQ(Column("typeminr", first), "PC");
    EXPECT_EQ(Column("severity", first), "LOW");
    EXPECT_EQ(Column("open_by", first), "ADMIN");
    EXPECT_EQ(Column("currasgn", first), "ADMIN");
    EXPECT_EQ(Column("stat", first), "O");
    EXPECT_EQ(Column("reslpoc", first), "F");
    EXPECT_EQ(Column("omethod", first), "Email");
    EXPECT_EQ(
        f_->Count(
            "select count(*) from qxaction where callnumber = 1000 and act_co = 'OPEN' and "
            "act_coment = 'Call opened automatically from email received via Support Mail system'"),
        1);
    QList<FileRow> files = Files(first);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].fileno, 1);
    EXPECT_EQ(files[0].path, f_->AttachDir() + "/1000.htm");
    EXPECT_TRUE(files[0].comment.startsWith("Full text of the email message"))
        << files[0].comment.toStdString();
    const QString page = QString::fromUtf8(ReadFile(files[0].path));
    EXPECT_TRUE(page.contains(
        "The printer is on fire.\n.This line starts with a dot\n..and this one with two"));
    EXPECT_TRUE(page.contains("&lt;b&gt;not bold&lt;/b&gt; &amp; more"));

    // HTML only: its text, escaped; nothing of it can run.
    const qint64 html = CallFor(QString::fromUtf8("Ärger mit dem Drucker"));
    ASSERT_GT(html, 0);
    files = Files(html);
    ASSERT_EQ(files.size(), 1);
    const QString htmlPage = QString::fromUtf8(ReadFile(files[0].path));
    EXPECT_TRUE(htmlPage.contains(QString::fromUtf8("Hallo Welt ü"))) << htmlPage.toStdString();
    EXPECT_FALSE(htmlPage.contains("<script")) << htmlPage.toStdString();
    EXPECT_FALSE(htmlPage.contains("<img")) << htmlPage.toStdString();
    EXPECT_FALSE(htmlPage.contains("<b>"));

    // Attachments: each under a safe, new name inside the folder, linked in order.
    const qint64 att = CallFor(QStringLiteral("Attachments"));
    ASSERT_GT(att, 0);
    files = Files(att);
    const QString dir = f_->AttachDir() + "/";
    const QList<QPair<QString, QByteArray>> expected = {
        {QString::number(att) + ".htm", QByteArray()},
        {QString::fromUtf8("Prüfbericht ä.pdf"),
         QByteArray("%PDF-1.4\n%\xc3\xa4\xc3\xbc\xc3\xb6\xc3\x9f\n")},
        {QString::fromUtf8("Küche.txt"), QByteArray("first kitchen")},
        {QStringLiteral("x"), QByteArray("not in etc")},
        {QStringLiteral("1000_1.htm"), QByteArray("<script>evil()</script>")},
        {QStringLiteral("attachment.txt"), QByteArray("dots")},
        {QStringLiteral("evilname.bin"), QByteArray("control")},
        {QString::fromUtf8("Küche_1.txt"), QByteArray("second kitchen")},
    };
    ASSERT_EQ(files.size(), expected.size());
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].path.toStdString());
        EXPECT_EQ(files[i].fileno, i + 1);
        EXPECT_EQ(files[i].path, dir + expected[i].first);
        if (i > 0) {
            EXPECT_EQ(ReadFile(files[i].path), expected[i].second);
        }
    }
    EXPECT_EQ(files[2].comment, QString::fromUtf8("Attached file Küche.txt"));
    EXPECT_TRUE(QString::fromUtf8(ReadFile(files[0].path))
                    .contains(QString::fromUtf8("See the files, Küche.")));
    // The first call's text file is untouched by the attachment named like it.
    EXPECT_TRUE(ReadFile(dir + "1000.htm").contains("The printer is on fire."));
    EXPECT_FALSE(QFile::exists(QFileInfo(f_->AttachDir() + "/../../etc/x").absoluteFilePath()) &&
                 ReadFile(QFileInfo(f_->AttachDir() + "/../../etc/x").absoluteFilePath()) ==
                     "not in etc");

    // Unknown senders: one "UNKNOWN" client and department, one contact per
    // address (found again whatever the case), a new one for mail without sender.
    const qint64 nobody = CallFor(QStringLiteral("Nobody sent this"));
    const qint64 bobAgain = CallFor(QStringLiteral("Bob again"));
    EXPECT_EQ(Column("client_co", att), "UNKNOWN");
    EXPECT_EQ(Column("cldep_co", att), "UNKNOWN");
    EXPECT_EQ(Column("clper_co", att), Column("clper_co", html));
    EXPECT_EQ(Column("clper_co", bobAgain), Column("clper_co", html));
    EXPECT_NE(Column("clper_co", nobody), "NOMAIL");
    EXPECT_NE(Column("clper_co", nobody), Column("clper_co", html));
    EXPECT_EQ(Column("client_co", nobody), "UNKNOWN");
    EXPECT_EQ(f_->Count("select count(*) from qxclient where code = 'UNKNOWN'"), 1);
    EXPECT_EQ(
        f_->Count(
            "select count(*) from qxclidep where cl_code = 'UNKNOWN' and depcode = 'UNKNOWN'"),
        1);
    EXPECT_EQ(f_->Count("select count(*) from qxclicon where cl_code = 'UNKNOWN'"), 2);
    EXPECT_EQ(f_->One("select email_sys from qxclicon where clpercode = :c",
                      {{"c", Column("clper_co", html)}})
                  .toString()
                  .trimmed(),
              "SUPPORT");
    EXPECT_EQ(f_->One("select surname from qxclicon where clpercode = :c",
                      {{"c", Column("clper_co", html)}})
                  .toString()
                  .trimmed(),
              "Unknown Contact via Email Agent");
}

TEST_P(Incoming, SubjectKeywordDecidesWhichMessagesAreTaken) {
    f_->Exec(QStringLiteral("update qx_email set headertext = 'help' where code = 'SUPPORT'"));
    pop_.Deliver(kPopUser, Crlf("From: ann@outside.example\nSubject: I need HeLp now\n\nPlease\n"));
    pop_.Deliver(kPopUser,
                 Crlf("From: carl@outside.example\nSubject: Hello there\n\nJust saying hi\n"));
    pop_.Deliver(kPopUser, Crlf("Subject: Hello from nobody\n\nNo sender\n"));
    Agent().Button1Click();
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 1);
    EXPECT_GT(CallFor(QStringLiteral("I need HeLp now")), 0);
    // The others stay, read again at every pass; a sender was still made a
    // contact, once; a message without sender makes none.
    EXPECT_EQ(pop_.MessageCount(kPopUser), 2);
    EXPECT_EQ(f_->Count("select count(*) from qxclicon where email = 'carl@outside.example'"), 1);
    EXPECT_EQ(f_->Count("select count(*) from qxclicon"), 2);
    EXPECT_EQ(Agent().vrReadErrors->Value(), 0);
}

TEST_P(Incoming, AnEmptyMailboxWritesNothing) {
    Agent().Button1Click();
    EXPECT_EQ(status_, QStringList({"Signing into POP Server", "Retrieving messages",
                                    "Disconnecting from POP Server", ""}));
    EXPECT_EQ(Calls(), 0);
    EXPECT_EQ(f_->Count("select count(*) from qxcalfil"), 0);
    EXPECT_EQ(f_->Count("select count(*) from qxsyslog"), 0);
    EXPECT_EQ(Agent().vrReadErrors->Value(), 0);
}

// Five messages; the server dies right after the second call was committed.
// Nothing is lost and nothing is opened twice once it is back.
TEST_P(Incoming, ServerDyingMidPassLosesAndDuplicatesNothing) {
    DeliverNumbered("Message", 5);
    Agent().Incoming().GroupSize = 2;  // the server dies after the first group's commit
    int committed = 0;
    Agent().Incoming().AfterCallCommitted = [&](qint64) {
        if (++committed == 2) pop_.Stop();
    };
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 2);
    EXPECT_EQ(Agent().vrReadErrors->Value(), 1) << f_->LogLines().join('\n').toStdString();
    QStringList log = f_->LogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("Email agent error - DELE")) << log[0].toStdString();
    EXPECT_TRUE(Agent().Timer1->isActive());  // the program goes on

    Agent().Incoming().AfterCallCommitted = nullptr;
    pop_.Start();
    EXPECT_EQ(pop_.MessageCount(kPopUser), 5);  // no deletion reached the server
    Agent().Button1Click();
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    EXPECT_EQ(Calls(), 5);
    ExpectOneCallEach("Message", 5);
    EXPECT_EQ(OnlyDeleted(), 2);
    EXPECT_EQ(Agent().CallsOpened(), 5);
}

// The agent dies after committing calls but before its deletions reach the
// server: right after a commit, or with every deletion sent but no QUIT.
TEST_P(Incoming, CrashAfterTheCommitOnlyDeletesAtTheNextPass) {
    DeliverNumbered("Crash", 3);
    Agent().Incoming().GroupSize = 1;  // the agent dies after the first message's commit
    Agent().Incoming().AfterCallCommitted = [&](qint64) {
        Agent().Incoming().Session()->Abandon();
    };
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 1);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 3);

    Agent().Incoming().AfterCallCommitted = nullptr;
    Agent().Incoming().BeforeQuit = [&] { Agent().Incoming().Session()->Abandon(); };
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 3);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 3);

    Agent().Incoming().BeforeQuit = nullptr;
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 3);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    ExpectOneCallEach("Crash", 3);
}

// A message whose text or attachment cannot be stored stays in the mailbox
// and leaves no call, no row and no file behind; the next pass retries it.
TEST_P(Incoming, MessageStaysWhenItsFilesCannotBeStored) {
    const QString missing = f_->AttachDir() + "/not-there";
    f_->Exec("update qx_email set attachdir = :d", {{"d", missing}});
    pop_.Deliver(kPopUser, Crlf("From: ann@outside.example\nSubject: Lost folder\n\nText\n"));
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 0);
    EXPECT_EQ(f_->Count("select count(*) from qxaction"), 0);
    EXPECT_EQ(f_->Count("select count(*) from qxcalfil"), 0);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 1);
    EXPECT_EQ(Agent().vrReadErrors->Value(), 1);
    QStringList log = f_->LogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(
        log[0].startsWith("Email agent error saving email body text - no attachment directory"))
        << log[0].toStdString();
    EXPECT_EQ(f_->Count("select l_callno from qxcontrl"), 999);  // no call number spent

    // With the folder there the message becomes a call. An attachment larger
    // than the process may write: the text file already written is removed.
    f_->Exec("update qx_email set attachdir = :d", {{"d", f_->AttachDir()}});
    QByteArray big =
        "From: ann@outside.example\r\nSubject: Big file\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\nContent-Type: "
        "text/plain\r\n\r\n"
        "See attached\r\n--B\r\nContent-Type: application/octet-stream\r\n"
        "Content-Disposition: attachment; filename=\"big.bin\"\r\n\r\n";
    const QByteArray line(998, 'A');
    while (big.size() < 3 * 1024 * 1024) big += line + "\r\n";
    big += "--B--\r\n";
    pop_.Deliver(kPopUser, big);
    {
        FileSizeLimit limit(2 * 1024 * 1024);
        Agent().Button1Click();
    }
    EXPECT_EQ(Calls(), 1);
    EXPECT_GT(CallFor("Lost folder"), 0);
    EXPECT_EQ(f_->Count("select count(*) from qxcalfil"), 1);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 1);
    EXPECT_EQ(QDir(f_->AttachDir()).entryList(QDir::Files),
              QStringList({QStringLiteral("%1.htm").arg(CallFor("Lost folder"))}));
    log = f_->LogLines();
    // No call number was taken, so none is named.
    EXPECT_EQ(log.filter("Email agent error saving email attachment - ").size(), 1)
        << log.join('\n').toStdString();

    Agent().Button1Click();
    EXPECT_EQ(Calls(), 2);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    EXPECT_EQ(ReadFile(f_->AttachDir() + "/big.bin").size(),
              (big.size() - big.indexOf("AAAA") - 9));
}

// A listening socket that accepts connections and never says a word.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    QString HostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_P(Incoming, RefusedSilentOrMisnamedServersAreLoggedAndTheOthersRead) {
    SilentServer silent;
    EmailSystemRow bad;
    bad.code = "BAD";
    bad.server = pop_.HostAndPort();
    bad.user = kPopUser;
    bad.password = "wrong secret 42";
    f_->AddEmailSystem(bad);
    EmailSystemRow quiet = bad;
    quiet.code = "QUIET";
    quiet.server = silent.HostAndPort();
    quiet.password = kPopPassword;
    f_->AddEmailSystem(quiet);
    EmailSystemRow odd = quiet;
    odd.code = "ODD";
    odd.server = pop_.HostAndPort() + "/1";  // would name a message, not a server
    f_->AddEmailSystem(odd);
    pop_.Deliver(kPopUser, Crlf("From: ann@outside.example\nSubject: Still read\n\nText\n"));
    Agent().SetTimeouts({2, 1, 1});

    Agent().Button1Click();
    EXPECT_EQ(Calls(), 1);
    EXPECT_GT(CallFor("Still read"), 0);
    EXPECT_EQ(Agent().vrReadErrors->Value(), 3);
    const QStringList log = f_->LogLines();
    ASSERT_EQ(log.size(), 3) << log.join('\n').toStdString();
    for (const QString& line : log) {
        EXPECT_TRUE(line.startsWith("Email agent error - ")) << line.toStdString();
        EXPECT_FALSE(line.contains("wrong secret") || line.contains(kPopPassword))
            << line.toStdString();
    }
    EXPECT_TRUE(log.join('\n').contains("invalid mail server name"));
    EXPECT_EQ(status_.count("Could not log into POP Server - check username/password/hostname"), 3);
    // No box was opened: the agent runs unattended.
    EXPECT_TRUE(ui::IsUnattended());
}

// A relay in front of the POP3 server that can cut the connection while a
// message comes down (after cutAfter bytes of it), and can play a server
// without the optional UIDL command by answering it "-ERR" itself.
class Pop3Proxy {
public:
    Pop3Proxy(int upstreamPort, qsizetype cutAfter, bool refuseUidl = false)
        : upstream_(upstreamPort), cutAfter_(cutAfter), refuseUidl_(refuseUidl) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~Pop3Proxy() {
        stop_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        thread_.join();
        ::close(listen_);
    }
    QString HostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    int Cuts() const { return cuts_; }
    int Connections() const { return connections_; }
    int Refusals() const { return refusals_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 100) != 1) continue;
            const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++connections_;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(uint16_t(upstream_));
            if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
                Relay(client, server);
            ::close(server);
            ::close(client);
        }
    }
    void Relay(int client, int server) {
        bool retrieving = false;
        qsizetype down = 0;
        char buf[4096];
        while (!stop_) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(p, 2, 100) <= 0) continue;
            if (p[0].revents) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) return;
                const QByteArray command(buf, n);
                if (refuseUidl_ && command.toUpper().startsWith("UIDL")) {
                    ++refusals_;
                    ::send(client, "-ERR Unknown command\r\n", 22, MSG_NOSIGNAL);
                    continue;
                }
                if (command.contains("RETR")) retrieving = true;
                ::send(server, buf, size_t(n), MSG_NOSIGNAL);
            }
            if (p[1].revents) {
                ssize_t n = ::recv(server, buf, sizeof buf, 0);
                if (n <= 0) return;
                if (retrieving && down + n > cutAfter_) {
                    ::send(client, buf, size_t(cutAfter_ - down), MSG_NOSIGNAL);
                    ++cuts_;
                    return;  // both ends are closed: the cable is cut
                }
                if (retrieving) down += n;
                ::send(client, buf, size_t(n), MSG_NOSIGNAL);
            }
        }
    }

    int upstream_;
    qsizetype cutAfter_;
    bool refuseUidl_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> cuts_{0};
    std::atomic<int> connections_{0};
    std::atomic<int> refusals_{0};
    std::thread thread_;
};

// A connection that is cut while a message comes down: the retrieval is
// short of the listed size and never becomes a call.
TEST_P(Incoming, CutRetrievalNeverBecomesACall) {
    QByteArray text = "From: ann@outside.example\r\nSubject: Long one\r\n\r\n";
    for (int i = 0; i < 2000; ++i)
        text += "line " + QByteArray::number(i) + " of a long message\r\n";
    pop_.Deliver(kPopUser, text);
    Pop3Proxy proxy(pop_.Port(), 10000);
    f_->Exec("update qx_email set param1 = :p", {{"p", proxy.HostAndPort()}});
    Agent().Button1Click();
    EXPECT_EQ(proxy.Cuts(), 1);
    // The session ended with its connection: no second one was opened.
    EXPECT_EQ(proxy.Connections(), 1);
    EXPECT_EQ(Calls(), 0);
    EXPECT_EQ(f_->Count("select count(*) from qxclicon"), 0);
    EXPECT_GE(Agent().vrReadErrors->Value(), 1);
    EXPECT_TRUE(f_->LogLines().join('\n').contains("RETR 1"))
        << f_->LogLines().join('\n').toStdString();
    EXPECT_EQ(pop_.MessageCount(kPopUser), 1);

    f_->Exec("update qx_email set param1 = :p", {{"p", pop_.HostAndPort()}});
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 1);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    const qint64 call = CallFor("Long one");
    EXPECT_TRUE(ReadFile(QStringLiteral("%1/%2.htm").arg(f_->AttachDir()).arg(call))
                    .contains("line 1999 of a long message"));
}

// Names too long for the stored link are shortened when written, so the
// link names the file; the extension is kept.
TEST_P(Incoming, LongNamesAreShortenedWhenWritten) {
    const QString longName = QString(300, QChar('n')) + ".txt";
    pop_.Deliver(kPopUser,
                 ("From: ann@outside.example\r\nSubject: Long name\r\nMIME-Version: 1.0\r\n"
                  "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                  "Content-Type: text/plain\r\n\r\nBody\r\n--B\r\nContent-Type: text/plain\r\n"
                  "Content-Disposition: attachment; filename=\"" +
                  longName.toUtf8() +
                  "\"\r\n\r\nlong\r\n--B\r\nContent-Type: text/plain\r\n"
                  "Content-Disposition: attachment; filename=\"" +
                  longName.toUtf8() + "\"\r\n\r\nlonger\r\n--B--\r\n"));
    Agent().Button1Click();
    const qint64 call = CallFor("Long name");
    ASSERT_GT(call, 0);
    const QList<FileRow> files = Files(call);
    ASSERT_EQ(files.size(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_LE(files[i].path.size(), 254);
        EXPECT_TRUE(files[i].path.endsWith(".txt"));
        EXPECT_TRUE(QFileInfo(files[i].path).fileName().toUtf8().size() <= 255);
        EXPECT_EQ(QFileInfo(files[i].path).absolutePath(),
                  QFileInfo(f_->AttachDir() + "/x").absolutePath());
    }
    EXPECT_EQ(ReadFile(files[1].path), "long");
    EXPECT_EQ(ReadFile(files[2].path), "longer");
    EXPECT_TRUE(files[2].path.endsWith("_1.txt"));
}

// HTML mail with a plain alternative keeps the files of every alternative:
// the inline images of the HTML text and an attachment under it. The text
// is still the plain one.
TEST_P(Incoming, FilesOfEveryAlternativeAreKept) {
    pop_.Deliver(kPopUser,
                 Crlf("From: ann@outside.example\n"
                      "Subject: Screenshot\n"
                      "MIME-Version: 1.0\n"
                      "Content-Type: multipart/alternative; boundary=\"A\"\n"
                      "\n"
                      "--A\n"
                      "Content-Type: text/plain; charset=utf-8\n"
                      "\n"
                      "Plain words, see the picture.\n"
                      "--A\n"
                      "Content-Type: multipart/mixed; boundary=\"M\"\n"
                      "\n"
                      "--M\n"
                      "Content-Type: multipart/related; boundary=\"R\"\n"
                      "\n"
                      "--R\n"
                      "Content-Type: text/html; charset=utf-8\n"
                      "\n"
                      "<p>Html words <img src=\"cid:shot@x\"><img src=\"cid:dot@x\"></p>\n"
                      "--R\n"
                      "Content-Type: image/png; name=\"shot.png\"\n"
                      "Content-Disposition: inline\n"
                      "Content-ID: <shot@x>\n"
                      "Content-Transfer-Encoding: base64\n"
                      "\n"
                      "iVBORw0KGgo=\n"
                      "--R\n"
                      "Content-Type: image/gif\n"
                      "Content-ID: <dot@x>\n"
                      "\n"
                      "GIF89a\n"
                      "--R--\n"
                      "--M\n"
                      "Content-Type: application/pdf\n"
                      "Content-Disposition: attachment; filename=\"report.pdf\"\n"
                      "Content-Transfer-Encoding: base64\n"
                      "\n"
                      "JVBERi0xLjQK\n"
                      "--M--\n"
                      "--A--\n"));
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 1);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    const qint64 call = CallFor("Screenshot");
    ASSERT_GT(call, 0);
    const QList<FileRow> files = Files(call);
    const QString dir = f_->AttachDir() + "/";
    const QList<QPair<QString, QByteArray>> expected = {
        {QString::number(call) + ".htm", QByteArray()},
        {"shot.png", QByteArray("\x89PNG\r\n\x1a\n", 8)},
        {"attachment.gif", QByteArray("GIF89a")},
        {"report.pdf", QByteArray("%PDF-1.4\n")},
    };
    ASSERT_EQ(files.size(), expected.size());
    for (int i = 1; i < files.size(); ++i) {
        EXPECT_EQ(files[i].path, dir + expected[i].first);
        EXPECT_EQ(ReadFile(files[i].path), expected[i].second) << i;
        EXPECT_EQ(files[i].comment, "Attached file " + expected[i].first);
    }
    const QByteArray text = ReadFile(files[0].path);
    EXPECT_TRUE(text.contains("Plain words, see the picture."));
    EXPECT_FALSE(text.contains("Html words"));
}

// A server without the optional UIDL command is read all the same. Its
// messages are known by their content, so a call committed before the
// deletion reached the server is still not opened twice.
TEST_P(Incoming, ServerWithoutUidlIsRead) {
    DeliverNumbered("No ids", 3);
    Pop3Proxy proxy(pop_.Port(), std::numeric_limits<qsizetype>::max(), true);
    f_->Exec("update qx_email set param1 = :p", {{"p", proxy.HostAndPort()}});
    Agent().Incoming().GroupSize = 2;  // the agent dies after the first group's commit
    int committed = 0;
    Agent().Incoming().AfterCallCommitted = [&](qint64) {
        if (++committed == 2) Agent().Incoming().Session()->Abandon();
    };
    Agent().Button1Click();
    EXPECT_EQ(proxy.Refusals(), 1);
    EXPECT_EQ(Calls(), 2) << f_->LogLines().join('\n').toStdString();
    EXPECT_EQ(pop_.MessageCount(kPopUser), 3);  // the agent died before its QUIT

    Agent().Incoming().AfterCallCommitted = nullptr;
    Agent().Button1Click();
    EXPECT_EQ(proxy.Refusals(), 2);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    EXPECT_EQ(Calls(), 3);
    ExpectOneCallEach("No ids", 3);
    EXPECT_EQ(OnlyDeleted(), 2);
}

// Every call from mail is recorded with the message's unique id in a table
// of its own; the text file's comment is the plain one, and the database
// refuses a second call from one message.
TEST_P(Incoming, CallsAreRecordedByTheMessagesUniqueId) {
    pop_.Deliver(kPopUser, Crlf("From: ann@outside.example\nSubject: Recorded\n\nText\n"));
    QByteArray uid;
    {
        QString url, why;
        ASSERT_TRUE(quenmail::MailServerUrl("pop3", pop_.HostAndPort(), url, why));
        quenmail::TPop3Session pop(url, kPopUser, kPopPassword, {10, 10, 10});
        pop.Connect();
        ASSERT_TRUE(pop.ReadUniqueIds());
        ASSERT_EQ(pop.Messages().size(), 1);
        uid = pop.Messages()[0].uid;
        pop.Quit();
    }
    Agent().Button1Click();
    const qint64 call = CallFor("Recorded");
    ASSERT_GT(call, 0);
    const QList<FileRow> files = Files(call);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].comment, "Full text of the email message");
    EXPECT_EQ(f_->Count("select count(*) from qxmailid"), 1);
    EXPECT_EQ(f_->Count("select callnumber from qxmailid where email_sys = 'SUPPORT' and uidl = :u",
                        {{"u", QString::fromLatin1(uid)}}),
              call);
    EXPECT_ANY_THROW(f_->Exec(
        "insert into qxmailid (email_sys, uidl, callnumber, tries) values ('SUPPORT', :u, :c, 0)",
        {{"u", QString::fromLatin1(uid)}, {"c", call + 1}}));
}

// A data area made before the table of read messages gets it at the first
// pass, with the dictionary rows that new data areas are delivered with.
TEST_P(Incoming, AnOlderDataAreaGetsTheTableOfReadMessages) {
    f_->Exec("drop table qxmailid");
    f_->Exec("delete from qxddflds where tbl = 'QXMAILID'");
    f_->Exec("delete from qxddtabl where code = 'QXMAILID'");
    pop_.Deliver(kPopUser, Crlf("From: ann@outside.example\nSubject: Older area\n\nText\n"));
    Agent().Button1Click();
    const qint64 call = CallFor("Older area");
    ASSERT_GT(call, 0) << f_->LogLines().join('\n').toStdString();
    EXPECT_EQ(f_->Count("select callnumber from qxmailid"), call);

    auto describe = [](const TDictionary& d) {
        QStringList out;
        const TDictTable* t = d.Table("QXMAILID");
        if (!t) return out;
        out << t->tabldesc + "|" + t->type + "|" + t->isdetail;
        for (const TDictIndex& i : d.Indexes("QXMAILID"))
            out << i.name + "|" + i.columns.join('+') + (i.unique ? "|unique" : "");
        for (const TDictField* f : d.FieldsOf("QXMAILID"))
            out << QStringList({f->code, f->field_name, f->field_alas, f->field_real, f->field_type,
                                QString::number(f->field_len), QString::number(f->field_dec),
                                f->allowblank, f->isunique, f->ref_table, f->ref_key, f->ref_field})
                       .join('|');
        return out;
    };
    const QStringList made = describe(TDictionary::LoadFromDatabase(f_->Db()));
    EXPECT_EQ(made.size(), 6);
    EXPECT_EQ(made, describe(TDictionary::LoadFromDirectory(SourceDataDir() + "/dictionary")));
}

// An address as long as mail allows is stored whole and found again, and
// only by the whole address; the "UNKNOWN" department keeps its whole name.
TEST_P(Incoming, LongSenderAddressesAreStoredWholeAndFoundAgain) {
    const QString domain = QString(63, 'a') + "." + QString(63, 'b') + "." + QString(50, 'c');
    const QString address = QString(64, 'l') + "@" + domain + ".example";
    const QString other = QString(64, 'l') + "@" + domain + ".examplf";
    ASSERT_EQ(address.size(), 251);
    auto deliver = [&](const QString& from, const QString& subject) {
        pop_.Deliver(kPopUser,
                     ("From: " + from + "\r\nSubject: " + subject + "\r\n\r\nText\r\n").toUtf8());
    };
    deliver(address, "Long one");
    Agent().Button1Click();
    deliver(address.toUpper(), "Long two");
    deliver(other, "Long other");
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 3);
    const QString contact = Column("clper_co", CallFor("Long one"));
    EXPECT_EQ(Column("clper_co", CallFor("Long two")), contact);
    EXPECT_NE(Column("clper_co", CallFor("Long other")), contact);
    EXPECT_EQ(f_->One("select email from qxclicon where clpercode = :c", {{"c", contact}})
                  .toString()
                  .trimmed(),
              address);
    EXPECT_EQ(f_->Count("select count(*) from qxclicon"), 2);
    EXPECT_EQ(
        f_->One("select depname from qxclidep where depcode = 'UNKNOWN'").toString().trimmed(),
        "Unknown Client Department via Email Agent");
    EXPECT_EQ(Agent().vrReadErrors->Value(), 0) << f_->LogLines().join('\n').toStdString();
}

// A message whose files cannot be stored stays in the mailbox for three
// passes and spends no call number; at the third it becomes a call whose
// description names the files that could not be stored.
TEST_P(Incoming, FilesThatCannotBeStoredAreNamedAfterThreePasses) {
    struct Case {
        const char* subject;
        bool missingFolder;  // else an attachment too large to write
        int storedFiles;     // file rows of the call
        QString named;       // the files named in the description ("%1": the call)
    };
    const Case cases[] = {
        {"Big file", false, 1, "big.bin"},
        {"Lost folder", true, 0, "%1.htm, note.txt"},
    };
    qint64 expectedCall = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        QByteArray message = "From: ann@outside.example\r\nSubject: " + QByteArray(c.subject) +
                             "\r\nMIME-Version: 1.0\r\n"
                             "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                             "Content-Type: text/plain\r\n\r\nKeep these words\r\n--B\r\n"
                             "Content-Type: application/octet-stream\r\n"
                             "Content-Disposition: attachment; filename=\"" +
                             QByteArray(c.missingFolder ? "note.txt" : "big.bin") + "\"\r\n\r\n";
        const QByteArray line(998, 'A');
        while (!c.missingFolder && message.size() < 3 * 1024 * 1024) message += line + "\r\n";
        message += "x\r\n--B--\r\n";
        pop_.Deliver(kPopUser, message);
        f_->Exec("update qx_email set attachdir = :d",
                 {{"d", c.missingFolder ? f_->AttachDir() + "/not-there" : f_->AttachDir()}});
        auto limit = std::make_unique<FileSizeLimit>(2 * 1024 * 1024);
        const qint64 errors = Agent().vrReadErrors->Value();
        for (int pass = 1; pass <= 2; ++pass) {
            Agent().Button1Click();
            EXPECT_EQ(Calls(), expectedCall - 1000) << pass;
            EXPECT_EQ(f_->Count("select l_callno from qxcontrl"), expectedCall - 1) << pass;
            EXPECT_EQ(pop_.MessageCount(kPopUser), 1);
        }
        Agent().Button1Click();
        limit.reset();
        EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
        EXPECT_EQ(Calls(), expectedCall - 999);
        const qint64 call = f_->Count("select max(callnumber) from qxcalls");
        EXPECT_EQ(call, expectedCall);
        const QString problem =
            f_->One("select probdesc from qxcalls where callnumber = :c", {{"c", call}}).toString();
        EXPECT_TRUE(problem.startsWith(
            "Incoming Email, Subject: " + QString(c.subject) +
            "\n\nFiles of the email that could not be stored: " + QString(c.named).arg(call)))
            << problem.toStdString();
        // The text of the message stays with the call when its file could not be written.
        EXPECT_EQ(problem.contains("Keep these words"), c.missingFolder) << problem.toStdString();
        const QList<FileRow> files = Files(call);
        EXPECT_EQ(files.size(), c.storedFiles);
        if (!files.isEmpty()) {
            EXPECT_EQ(files[0].comment, "Full text of the email message");
        }
        EXPECT_EQ(Agent().vrReadErrors->Value(), errors + 3)
            << f_->LogLines().join('\n').toStdString();
        // Later passes find nothing left to do.
        Agent().Button1Click();
        EXPECT_EQ(Calls(), expectedCall - 999);
        ++expectedCall;
    }
    EXPECT_EQ(QDir(f_->AttachDir()).entryList(QDir::Files), QStringList({"1000.htm"}));
    EXPECT_EQ(
        f_->LogLines().filter("Email agent error saving email attachment for Call 1000 - ").size(),
        1)
        << f_->LogLines().join('\n').toStdString();
}

// The images of an HTML-only message are kept as files, and leave no mark
// in the stored text.
TEST_P(Incoming, HtmlImagesLeaveNoMarkInTheText) {
    pop_.Deliver(kPopUser, Crlf("From: bob@outside.example\n"
                                "Subject: Pictures\n"
                                "MIME-Version: 1.0\n"
                                "Content-Type: text/html; charset=utf-8\n"
                                "\n"
                                "<html><body><p>Before <img src=\"cid:a\"> between "
                                "<img src=\"cid:b\"> after</p></body></html>\n"));
    Agent().Button1Click();
    const QList<FileRow> files = Files(CallFor("Pictures"));
    ASSERT_EQ(files.size(), 1);
    const QString page = QString::fromUtf8(ReadFile(files[0].path));
    EXPECT_TRUE(page.contains("Before  between  after")) << page.toStdString();
    EXPECT_FALSE(page.contains(QChar::ObjectReplacementCharacter)) << page.toStdString();
}

// A sender address that is no mailbox mail could be sent to is no address:
// the call gets a contact without one, and no such address is stored.
TEST_P(Incoming, UnusableSenderAddressesAreNoAddress) {
    const char* senders[] = {
        "a..b@outside.example",
        "<user@-bad-.example>",
        "\"john doe\"@outside.example",
        "=?utf-8?q?Ann?= <ann@under_score.example>",
        "=?utf-8?q?=3Cann=40outside=2Eexample=3E?= <a@b@c.example>",
    };
    int i = 0;
    for (const char* from : senders)
        pop_.Deliver(kPopUser, Crlf(QStringLiteral("From: %1\nSubject: Sender %2\n\nText\n")
                                        .arg(QLatin1String(from))
                                        .arg(++i)
                                        .toUtf8()
                                        .constData()));
    Agent().Button1Click();
    EXPECT_EQ(Calls(), i);
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    EXPECT_EQ(f_->Count("select count(*) from qxclicon where email is not null and "
                        "rtrim(email) <> ''"),
              0)
        << f_->One("select max(email) from qxclicon").toString().toStdString();
    for (int n = 1; n <= i; ++n) {
        const QString contact = Column("clper_co", CallFor(QStringLiteral("Sender %1").arg(n)));
        EXPECT_FALSE(contact.isEmpty()) << n;
        EXPECT_EQ(Column("client_co", CallFor(QStringLiteral("Sender %1").arg(n))), "UNKNOWN");
    }
}

// A pass run by another process on its own connection, killed with SIGKILL
// at the moment `point` names: before its first group commits, or after the
// commit and before any deletion reaches the server.
enum class KillPoint { BeforeCommit, AfterCommit };

int KilledPass(MailAgentFixture& f, KillPoint point) {
    return RunInChildAgent(
        f, [point](quenmail::Tdata& data, quenmail::TPassReport& report, const TClock& clock) {
            quenmail::TIncomingMail incoming(data, report, clock);
            if (point == KillPoint::BeforeCommit)
                incoming.BeforeGroupCommit = [] { ::raise(SIGKILL); };
            else
                incoming.AfterCallCommitted = [](qint64) { ::raise(SIGKILL); };
            incoming.Run();
        });
}

// The agent killed with SIGKILL inside a group: before the commit nothing is
// in the database and every message stays on the server; after it, the next
// pass only deletes the messages of the committed group.
TEST_P(Incoming, KillBetweenTheCommitAndTheDeletesLosesAndDoublesNothing) {
    for (const KillPoint point : {KillPoint::BeforeCommit, KillPoint::AfterCommit}) {
        const bool after = point == KillPoint::AfterCommit;
        SCOPED_TRACE(after ? "after the commit" : "before the commit");
        const QString subject = after ? "After" : "Before";
        DeliverNumbered(subject, 25);  // a group of 20 and one of 5
        ASSERT_EQ(KilledPass(*f_, point), SIGKILL);
        EXPECT_EQ(pop_.MessageCount(kPopUser), 25);
        EXPECT_EQ(Calls(), after ? 20 : 0);
        EXPECT_EQ(f_->Count("select count(*) from qxmailid"), after ? 20 : 0);
        EXPECT_EQ(f_->Count("select count(*) from qxaction"), after ? 20 : 0);
        EXPECT_EQ(f_->Count("select l_callno from qxcontrl"), after ? 1019 : 999);
        if (!after) {
            EXPECT_EQ(f_->Count("select count(*) from qxcalfil"), 0);
            EXPECT_EQ(f_->Count("select count(*) from qxclicon"), 0);
        }

        const qint64 deletedBefore = OnlyDeleted();
        Agent().Button1Click();
        EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
        EXPECT_EQ(Calls(), 25);
        ExpectOneCallEach(subject, 25);
        EXPECT_EQ(OnlyDeleted() - deletedBefore, after ? 20 : 0);
        EXPECT_EQ(Agent().vrReadErrors->Value(), 0) << f_->LogLines().join('\n').toStdString();
        for (const char* table : {"qxcalls", "qxaction", "qxcalfil", "qxmailid"})
            f_->Exec(QStringLiteral("delete from %1").arg(table));
        f_->Exec("update qxcontrl set l_callno = 999");
    }
}

// The senders of a group are matched together: an address two contacts
// share goes to the first by client and code, letter case and trailing
// spaces never matter, and an unknown address met twice in the group
// becomes one contact.
TEST_P(Incoming, TheSendersOfAGroupFindTheirContacts) {
    SeedClient(f_->Db(), "BETA", "Beta")
        .Department("HQ", "HQ")
        .Contact("B1", {{"surname", "One"}, {"email", "SHARED@outside.example "}});
    SeedClient(f_->Db(), "ACME", "Acme")
        .Department("IT", "IT")
        .Contact("A9", {{"surname", "Nine"}, {"email", "shared@Outside.Example"}})
        .Contact("A1", {{"surname", "One"}, {"email", "shared@outside.example"}})
        .Contact("ANN", {{"surname", "Ann"}, {"email", "ann@outside.example"}});
    const struct {
        const char* subject;
        const char* from;
    } messages[] = {
        {"Shared", "shared@outside.example"}, {"Ann lower", "ann@outside.example"},
        {"New first", "new@outside.example"}, {"Ann upper", "ANN@OUTSIDE.EXAMPLE"},
        {"New again", "New@Outside.example"},
    };
    for (const auto& m : messages)
        pop_.Deliver(kPopUser, Crlf(QStringLiteral("From: %1\nSubject: %2\n\nText\n")
                                        .arg(m.from, m.subject)
                                        .toUtf8()
                                        .constData()));
    Agent().Button1Click();
    ASSERT_EQ(Calls(), 5);
    EXPECT_EQ(Column("clper_co", CallFor("Shared")), "A1");
    EXPECT_EQ(Column("client_co", CallFor("Shared")), "ACME");
    EXPECT_EQ(Column("clper_co", CallFor("Ann lower")), "ANN");
    EXPECT_EQ(Column("clper_co", CallFor("Ann upper")), "ANN");
    const QString made = Column("clper_co", CallFor("New first"));
    EXPECT_EQ(Column("clper_co", CallFor("New again")), made);
    EXPECT_EQ(Column("client_co", CallFor("New again")), "UNKNOWN");
    EXPECT_EQ(f_->Count("select count(*) from qxclicon where cl_code = 'UNKNOWN'"), 1);
    EXPECT_EQ(f_->One("select email from qxclicon where clpercode = :c", {{"c", made}})
                  .toString()
                  .trimmed(),
              "new@outside.example");
}

// A file row left behind under the number the next call takes (its call
// long gone) costs no message: the group is written one message at a
// time, that call's files are numbered after the old row, every text file
// is written once, and nothing is logged as an error.
TEST_P(Incoming, AFileRowLeftUnderTheNextCallNumberCostsNoMessage) {
    f_->Exec(
        "insert into qxcalfil (calnumber, fileno, callfile, cmnts) values (1001, 1, '/old/file', "
        "'Old')");
    DeliverNumbered("Left", 3);
    Agent().Button1Click();
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    ExpectOneCallEach("Left", 3);
    EXPECT_EQ(CallFor("Left 2"), 1001);
    EXPECT_EQ(f_->Count("select l_callno from qxcontrl"), 1002);
    EXPECT_EQ(Agent().vrReadErrors->Value(), 0) << f_->LogLines().join('\n').toStdString();
    const QList<FileRow> left = Files(1001);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].path, "/old/file");
    EXPECT_EQ(left[1].fileno, 2);
    EXPECT_EQ(left[1].path, f_->AttachDir() + "/1001.htm");
    for (const qint64 call : {1000, 1002}) {
        const QList<FileRow> files = Files(call);
        ASSERT_EQ(files.size(), 1) << call;
        EXPECT_EQ(files[0].fileno, 1);
        EXPECT_EQ(files[0].path, f_->AttachDir() + QStringLiteral("/%1.htm").arg(call));
    }
    EXPECT_EQ(f_->Count("select count(*) from qxaction where actnumber = 1"), 3);
    EXPECT_EQ(f_->Count("select count(*) from qxmailid where callnumber is not null"), 3);
    QStringList written = QDir(f_->AttachDir()).entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written, QStringList({"1000.htm", "1001.htm", "1002.htm"}));
}

// A message whose rows the database refuses rolls back alone, in the middle
// of its group: its files are removed, its call number goes to the next
// message, and the others of the group are stored and deleted. It stays in
// the mailbox; at the third pass it becomes a call without its files, the
// failure written beside their names.
TEST_P(Incoming, AFailingMessageInTheMiddleOfAGroupRollsBackAlone) {
    if (GetParam() == Backend::Sqlite) {
        f_->Exec(
            "create trigger poison before insert on qxcalfil when new.callfile like '%poison%' "
            "begin select raise(abort, 'poisoned file'); end");
    } else {
        f_->Exec(
            "create function poison() returns trigger language plpgsql as $$ begin if "
            "new.callfile like '%poison%' then raise exception 'poisoned file'; end if; return "
            "new; end $$");
        f_->Exec(
            "create trigger poison before insert on qxcalfil for each row execute function "
            "poison()");
    }
    auto deliver = [&](const QByteArray& subject, const QByteArray& file) {
        pop_.Deliver(kPopUser, "From: ann@outside.example\r\nSubject: " + subject +
                                   "\r\nMIME-Version: 1.0\r\n"
                                   "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                                   "Content-Type: text/plain\r\n\r\nText of " +
                                   subject +
                                   "\r\n--B\r\nContent-Type: text/plain\r\n"
                                   "Content-Disposition: attachment; filename=\"" +
                                   file + "\"\r\n\r\ncontent\r\n--B--\r\n");
    };
    deliver("First", "first.txt");
    deliver("Middle", "poison.txt");
    deliver("Last", "last.txt");
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        Agent().Button1Click();
        EXPECT_EQ(Calls(), 2);
        EXPECT_EQ(CallFor("First"), 1000);
        EXPECT_EQ(CallFor("Last"), 1001);
        EXPECT_EQ(CallFor("Middle"), 0);
        EXPECT_EQ(f_->Count("select l_callno from qxcontrl"), 1001);
        EXPECT_EQ(f_->Count("select count(*) from qxcalfil"), 4);
        EXPECT_EQ(pop_.MessageCount(kPopUser), 1);
        QStringList files = QDir(f_->AttachDir()).entryList(QDir::Files);
        files.sort();
        EXPECT_EQ(files, QStringList({"1000.htm", "1001.htm", "first.txt", "last.txt"}));
        EXPECT_EQ(f_->LogLines().filter("poisoned file").size(), pass);
        EXPECT_EQ(Agent().vrReadErrors->Value(), pass);
    }
    Agent().Button1Click();
    EXPECT_EQ(pop_.MessageCount(kPopUser), 0);
    const qint64 middle = f_->Count("select max(callnumber) from qxcalls");
    ASSERT_EQ(middle, 1002);
    EXPECT_EQ(Files(middle).size(), 0);
    const QString problem = Column("probdesc", middle);
    EXPECT_TRUE(
        problem.startsWith("Incoming Email, Subject: Middle\n\nFiles of the email that "
                           "could not be stored: 1002.htm, poison.txt\n\nText of Middle"))
        << problem.toStdString();
    EXPECT_FALSE(QFile::exists(f_->AttachDir() + "/poison.txt"));
    EXPECT_EQ(f_->LogLines()
                  .filter(QRegularExpression("saving email (attachment|body text) for Call 1002 - "
                                             ".*poisoned file"))
                  .size(),
              2)
        << f_->LogLines().join('\n').toStdString();
    Agent().Button1Click();
    EXPECT_EQ(Calls(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, Incoming, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
