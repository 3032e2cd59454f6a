// The e-mail agent's outgoing pass against real SMTP servers (the aiosmtpd
// sink), a real paging terminal on a pseudo-terminal and real databases:
// what each server received, and which queue rows were stamped sent.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "agents/mail/incomingmessage.h"
#include "agents/mail/mainscreen.h"
#include "agents/mail/outgoingmail.h"
#include "agents/shell/lednumber.h"
#include "framework/calls/callroutines.h"
#include "platform/odbc/hdbc.h"
#include "tests/agents/mail_childagent.h"
#include "tests/support/mailagent.h"
#include "tests/support/seeds.h"
#include "tests/support/smtpsink.h"

namespace {

// Fixture run once per database backend. Each test gets a fresh agent fixture and two SMTP sinks,
// one for each e-mail system, so the sink that received a message shows which system's server the
// row went through.
class Outgoing : public ::testing::TestWithParam<Backend> {
protected:
    // Order matters here. The sinks start before the system rows are added because each row stores
    // its sink's host and port. The agent starts only after the systems, user and contact exist.
    // The switch, clock and timeouts are then set on the running agent, and the fixed clock lets
    // tests compare datesent exactly.
    void SetUp() override {
        f_ = std::make_unique<MailAgentFixture>(GetParam());
        sinkA_.Start();
        sinkB_.Start();
        EmailSystemRow a;
        a.code = "MAILA";
        a.server = sinkA_.HostAndPort();
        a.incoming = "F";
        a.returnAddress = "desk-a@quenrix.test";
        f_->AddEmailSystem(a);
        // A copy of MAILA that differs only in code, server and return address; its return address
        // carries a display name, which must appear in the message while the envelope sender stays
        // the bare address.
        EmailSystemRow b = a;
        b.code = "MAILB";
        b.server = sinkB_.HostAndPort();
        b.returnAddress = "Help Desk B <desk-b@quenrix.test>";
        f_->AddEmailSystem(b);
        // JANE's mail goes through MAILB; her last value is the id the pager test expects to find
        // in the paged block.
        f_->AddUser("JANE", "jane@example.com", "MAILB", "77001");
        // CARL is tied to MAILA, so contact rows land in sinkA_ while JANE's rows land in sinkB_.
        SeedClient::Of(f_->Db(), "ACME")
            .Contact("CARL", {{"cldp_code", "IT"},
                              {"surname", "Carlsen"},
                              {"email", "carl@example.com"},
                              {"email_sys", "MAILA"}});
        ASSERT_TRUE(f_->StartAgent());
        f_->SetSettings({{"out_enable", "T"}});
        Agent().Clock.Set(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        Agent().SetTimeouts({5, 5, 5});
        // Every status text the agent shows is kept, so tests can count sign-ins and failed
        // sign-ins and read the text left showing after a pass.
        QObject::connect(&Agent(), &quenmail::Tmainscreen::StatusShown,
                         [this](const QString& s) { status_ << s; });
    }

    quenmail::Tmainscreen& Agent() { return f_->Agent(); }
    // Queues through the writer the application uses, which fills the row's system and address
    // from the user or contact, and returns the new message number.
    qint64 Queue(const QString& user, const QString& contact, const QString& subject,
                 const QString& text, const QString& method) {
        return qint64(QueueOutgoingMessage(user, contact, subject, text, method, f_->Db()));
    }
    // A row written as it is, for values the queue writer would not produce.
    void QueueRaw(qint64 number, const QString& method, const QString& system,
                  const QString& address, const QString& subject, const QString& text) {
        f_->Exec(
            "insert into qxoutmes (msgnum, method, email_sys, email_adr, esubject, outmess, "
            "mesuser) "
            "values (:n, :m, :s, :a, :j, :t, 'ADMIN')",
            {{"n", number},
             {"m", method},
             {"s", system},
             {"a", address},
             {"j", subject},
             {"t", text}});
    }
    // Gives an invalid QVariant when no such row exists and a null one while the row is pending.
    QVariant Sent(qint64 number) {
        return f_->One("select datesent from qxoutmes where msgnum = :n", {{"n", number}});
    }
    // A row counts as sent only when it exists and its datesent is filled.
    bool IsSent(qint64 number) {
        const QVariant v = Sent(number);
        return v.isValid() && !v.isNull();
    }

    std::unique_ptr<MailAgentFixture> f_;
    SmtpSink sinkA_;
    SmtpSink sinkB_;
    QStringList status_;
};

TEST_P(Outgoing, RowsGoOutThroughTheirOwnSystemAndAreStamped) {
    // Lines that start with one or two dots test dot-stuffing on the way out and its removal on
    // the way back; the last line is not ASCII.
    const QString text =
        QString::fromUtf8("Your call 1000 is solved.\n.A line with a dot\n..and two\nGrüße");
    const qint64 toUser = Queue("JANE", "", "Call 1000 assigned", "Please look at call 1000", "E");
    const qint64 toContact = Queue("", "CARL", QString::fromUtf8("Ärger gelöst"), text, "E");
    // The CR LF in the address and subject tries to add a Bcc header; numbers just past toContact
    // keep these raw rows clear of queued ones.
    QueueRaw(toContact + 1, "E", "MAILA", "carl@exa\r\nmple.com", "Line\r\nBcc: evil@x.example",
             "Injected?");
    // Method "X" is neither e-mail nor pager, so no pass ever takes this row.
    QueueRaw(toContact + 2, "X", "MAILA", "carl@example.com", "Never", "Never sent");
    const qint64 pager = Queue("JANE", "", "Page", "Paged text", "P");  // pager switch is off
    ASSERT_GT(toUser, 0);
    ASSERT_GT(toContact, 0);

    // One outgoing pass over every pending row.
    Agent().Button2Click();

    // One sign-in per e-mail system, rows in system order.
    EXPECT_EQ(status_.count("Signing into SMTP Server"), 2);
    // When the pass ends, the status line is cleared.
    EXPECT_EQ(status_.last(), "");
    const auto a = sinkA_.Messages();
    const auto b = sinkB_.Messages();
    // sinkA_ gets the contact row and the injected row, and sinkB_ gets JANE's row; the "X" row
    // and the pager row send nothing.
    ASSERT_EQ(a.size(), 2);
    ASSERT_EQ(b.size(), 1);
    // The envelope sender is the bare address even though MAILB's return address has a display
    // name.
    EXPECT_EQ(b[0].from, "desk-b@quenrix.test");
    EXPECT_EQ(b[0].to, QStringList{"jane@example.com"});
    for (const auto& m : a) {
        EXPECT_EQ(m.from, "desk-a@quenrix.test");
        EXPECT_EQ(m.to, QStringList{"carl@example.com"});
    }
    // Line ends are CRLF throughout; the text comes back as it was written.
    for (const auto& m : a + b) {
        // Each CRLF pair is removed first, so any CR or LF still present would be a bare line end.
        const QByteArray withoutCrlf = QByteArray(m.data).replace("\r\n", "");
        EXPECT_FALSE(withoutCrlf.contains('\n') || withoutCrlf.contains('\r'));
    }
    // Parsing the message back checks that dot-stuffing is undone and that the encoded non-ASCII
    // text decodes to the queued text; the body read back ends with one extra newline.
    const quenmail::TIncomingMessage contact = quenmail::ParseIncomingMessage(a[0].data);
    EXPECT_EQ(contact.subject, QString::fromUtf8("Ärger gelöst"));
    EXPECT_EQ(contact.bodyText, text + "\n");
    EXPECT_EQ(contact.fromAddress, "desk-a@quenrix.test");
    // Replies go to the system's return address.
    EXPECT_TRUE(a[0].data.contains("\r\nReply-To: desk-a@quenrix.test\r\n"));
    EXPECT_FALSE(
        a[0].data.contains(QByteArray::fromStdString("\xc3\x84")));  // non-ASCII travels encoded
    // Line breaks in the subject and address are dropped: no header is added.
    const quenmail::TIncomingMessage injected = quenmail::ParseIncomingMessage(a[1].data);
    // The subject reads back as one line, with a space where the CR LF stood.
    EXPECT_EQ(injected.subject, "Line Bcc: evil@x.example");
    EXPECT_FALSE(a[1].data.contains("\r\nBcc:"));
    const quenmail::TIncomingMessage user = quenmail::ParseIncomingMessage(b[0].data);
    EXPECT_EQ(user.subject, "Call 1000 assigned");
    EXPECT_TRUE(b[0].data.contains("Help Desk B <desk-b@quenrix.test>"));

    // datesent comes from the agent's fixed clock, not the wall clock.
    EXPECT_EQ(Sent(toUser).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_TRUE(IsSent(toContact));
    // The injected row is stamped because its address, with the line break dropped, is a valid
    // mailbox.
    EXPECT_TRUE(IsSent(toContact + 1));
    EXPECT_FALSE(IsSent(toContact + 2));
    EXPECT_FALSE(IsSent(pager));
    // Three mails went out in this pass: two on MAILA and one on MAILB.
    EXPECT_EQ(Agent().VrOutMail->Value(), 3);
    EXPECT_EQ(Agent().vrWriteErrors->Value(), 0) << f_->LogLines().join('\n').toStdString();

    // Sent rows are not taken again.
    Agent().Button2Click();
    // A second pass sends nothing, so the total stays at three.
    EXPECT_EQ(sinkA_.Messages().size() + sinkB_.Messages().size(), 3);
}

// Rows 1 to 4 have addresses that are refused, row 6 names no known system, and row 5 is valid but
// the sink refuses its recipient, so all six fail.
TEST_P(Outgoing, BadAddressesAndRefusedRecipientsStayPending) {
    QueueRaw(1, "E", "MAILA", "not an address", "S1", "T1");
    QueueRaw(2, "E", "MAILA", "a@b@c.example", "S2", "T2");
    QueueRaw(3, "E", "MAILA", "x@example.com, y@example.com", "S3", "T3");
    QueueRaw(4, "E", "MAILA", "", "S4", "T4");
    QueueRaw(5, "E", "MAILA", "good@example.com", "S5", "T5");
    QueueRaw(6, "E", "NOSUCH", "good@example.com", "S6", "T6");
    // While refusing, the sink rejects recipients with code 550, which the log must pass on.
    sinkA_.Refuse(true);

    Agent().Button2Click();
    EXPECT_TRUE(sinkA_.Messages().isEmpty());
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(IsSent(n)) << n;
    // Each failed row adds one write error and one log line.
    EXPECT_EQ(Agent().vrWriteErrors->Value(), 6);
    const QStringList log = f_->LogLines();
    ASSERT_EQ(log.size(), 6) << log.join('\n').toStdString();
    for (const QString& line : log)
        EXPECT_TRUE(line.startsWith("Email agent error sending email - ")) << line.toStdString();
    EXPECT_TRUE(log.join('\n').contains("550")) << log.join('\n').toStdString();

    // With refusing off, only row 5 goes out; the others fail again on every pass and stay
    // pending.
    sinkA_.Refuse(false);
    Agent().Button2Click();
    ASSERT_EQ(sinkA_.Messages().size(), 1) << sinkA_.Messages().last().to.join(',').toStdString();
    EXPECT_EQ(sinkA_.Messages()[0].to, QStringList{"good@example.com"});
    EXPECT_TRUE(IsSent(5));
    for (int n : {1, 2, 3, 4, 6}) EXPECT_FALSE(IsSent(n)) << n;
}

TEST_P(Outgoing, SwitchedOffOrUnreachableServersLeaveRowsPending) {
    const qint64 first = Queue("", "CARL", "One", "1", "E");
    const qint64 second = Queue("", "CARL", "Two", "2", "E");
    // With the outgoing switch off, a pass sends nothing, stamps nothing and logs nothing.
    f_->SetSettings({{"out_enable", "F"}});
    Agent().Button2Click();
    EXPECT_TRUE(sinkA_.Messages().isEmpty());
    EXPECT_FALSE(IsSent(first));
    EXPECT_EQ(f_->LogLines(), QStringList());

    f_->SetSettings({{"out_enable", "T"}});
    // With the sink stopped, sign-in fails; each of the two rows counts its own error and logs
    // under a prefix different from address errors.
    sinkA_.Stop();
    Agent().Button2Click();
    EXPECT_FALSE(IsSent(first));
    EXPECT_FALSE(IsSent(second));
    // Each row of the system tries to sign in again.
    EXPECT_EQ(status_.count("Could not log into SMTP Server - check username/password/hostname"),
              2);
    EXPECT_EQ(Agent().vrWriteErrors->Value(), 2);
    for (const QString& line : f_->LogLines())
        EXPECT_TRUE(line.startsWith("Email agent error - ")) << line.toStdString();

    // The restarted sink's host and port are written back into MAILA's param1, the server setting,
    // so the next pass reaches it.
    sinkA_.Start();
    f_->Exec("update qx_email set param1 = :p where code = 'MAILA'", {{"p", sinkA_.HostAndPort()}});
    Agent().Button2Click();
    EXPECT_TRUE(IsSent(first));
    EXPECT_TRUE(IsSent(second));
    EXPECT_EQ(sinkA_.Messages().size(), 2);
}

// Addresses as long as mail allows (254) reach the queue and the server
// whole: a contact's, a user's and an e-mail system's return address.
TEST_P(Outgoing, LongestAddressesAreSentWhole) {
    // 64 + 1 + 63 + 1 + 63 + 1 + 61 = 254 characters.
    auto longest = [](char c) {
        return QString(64, c) + "@" + QString(63, 'd') + "." + QString(63, 'e') + "." +
               QString(61, 'f');
    };
    const QString contact = longest('c');
    const QString user = longest('u');
    const QString desk = longest('r');
    ASSERT_EQ(contact.size(), 254);
    // param3 is the system's return address, used as the envelope sender below.
    f_->Exec("update qx_email set param3 = :a where code = 'MAILA'", {{"a", desk}});
    f_->Exec("update qxclicon set email = :a where clpercode = 'CARL'", {{"a", contact}});
    f_->AddUser("LONG", user, "MAILA");
    Queue("", "CARL", "To the contact", "Text", "E");
    Queue("LONG", "", "To the user", "Text", "E");
    Agent().Button2Click();
    const auto sent = sinkA_.Messages();
    ASSERT_EQ(sent.size(), 2) << f_->LogLines().join('\n').toStdString();
    QStringList to;
    for (const auto& m : sent) {
        EXPECT_EQ(m.from, desk);
        to += m.to;
    }
    // Sorted, because the order of the two sends is not checked.
    to.sort();
    EXPECT_EQ(to, QStringList({contact, user}));
}

// Pager rows go through the paging library to a paging terminal on a
// pseudo-terminal; a user without a pager id is an error and stays pending.
TEST_P(Outgoing, PagerRowsArePagedOnce) {
    // The script prints its pseudo-terminal's path as its first line and, when it exits, a JSON
    // record of the blocks and modem commands it received.
    QProcess terminal;
    terminal.start("/usr/bin/python3",
                   {QStringLiteral(QX_SOURCE_DIR "/tests/support/tap_terminal.py")});
    ASSERT_TRUE(terminal.waitForReadyRead(20000));
    const QString pty = QString::fromUtf8(terminal.readLine()).trimmed();
    ASSERT_TRUE(pty.startsWith("/dev/")) << pty.toStdString();
    // The port is named by a path as long as the setting holds (64), so the
    // test does not hang on how short the pseudo-terminal's name happens to be.
    QTemporaryDir links;
    ASSERT_TRUE(links.isValid());
    const QString prefix = links.path() + "/pager-line-";
    // A prefix shorter than 63 leaves at least one 'x'; for example, a 30-character prefix gets 34
    // x's, making the path exactly 64 characters.
    ASSERT_LT(prefix.size(), 63);
    const QString device = prefix + QString(64 - prefix.size(), QChar('x'));
    ASSERT_TRUE(QFile::link(pty, device));
    f_->AddUser("NOPAGER", "np@example.com", "MAILA");
    // E-mail is switched off, so the "E" row stays pending, while pager rows are dialled through
    // the linked device.
    f_->SetSettings({{"out_enable", "F"},
                     {"pg_enable", "T"},
                     {"pg_port", device},
                     {"pg_number", "5551234"},
                     {"pg_modinit", "ATZ"},
                     {"pg_moddial", "ATDT"}});
    const qint64 paged = Queue("JANE", "", "Page", "Server room too hot", "P");
    // NOPAGER was added without a pager id, so this row fails.
    const qint64 nobody = Queue("NOPAGER", "", "Page", "Nobody to page", "P");
    const qint64 mail = Queue("JANE", "", "Mail", "Stays", "E");

    Agent().Button2Click();
    EXPECT_TRUE(IsSent(paged));
    EXPECT_FALSE(IsSent(nobody));
    EXPECT_FALSE(IsSent(mail));
    EXPECT_EQ(Agent().VrOutPager->Value(), 1);
    EXPECT_EQ(Agent().vrWriteErrors->Value(), 1);
    // The pager error line carries nothing after its prefix.
    EXPECT_EQ(f_->LogLines(), QStringList{"Pager error - "});

    ASSERT_TRUE(terminal.waitForFinished(30000));
    const QList<QByteArray> lines = terminal.readAllStandardOutput().trimmed().split('\n');
    // The last line of the terminal's output is its JSON record.
    const QJsonObject record = QJsonDocument::fromJson(lines.last()).object();
    const QJsonArray blocks = record.value("blocks").toArray();
    ASSERT_EQ(blocks.size(), 1) << lines.last().toStdString();
    EXPECT_EQ(blocks[0].toObject().value("id").toString(), "77001");
    EXPECT_EQ(blocks[0].toObject().value("message").toString(), "Server room too hot");
    // The dial command is the dial prefix followed by the number, giving "ATDT5551234".
    EXPECT_TRUE(
        record.value("commands").toVariant().toStringList().join('|').contains("ATDT5551234"))
        << lines.last().toStdString();

    // The paged row is not paged again.
    Agent().Button2Click();
    // The second pass pages nothing new, but the NOPAGER row fails again, raising the error count
    // to two.
    EXPECT_EQ(Agent().VrOutPager->Value(), 1);
    EXPECT_EQ(Agent().vrWriteErrors->Value(), 2);
}

// Returns the Message-Id value with its angle brackets. The header name is matched
// case-insensitively and only after a CRLF, so only a header line counts. The result is empty when
// there is no match. Latin-1 maps each byte to one character, so the bytes come back unchanged.
QByteArray MessageId(const QByteArray& mail) {
    static const QRegularExpression id(QStringLiteral("\r\nMessage-Id: *(<[^>]*>)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return id.match(QString::fromLatin1(mail)).captured(1).toLatin1();
}

// The agent killed with SIGKILL after sending and before stamping: the next
// pass sends the rows again, each with the Message-Id it went out with the
// first time, so a mail client shows it once.
TEST_P(Outgoing, KillBetweenSendAndStampResendsWithTheSameMessageId) {
    const qint64 first = Queue("", "CARL", "First", "First text", "E");
    const qint64 second = Queue("", "CARL", "Second", "Second text", "E");
    Queue("JANE", "", "Third", "Third text", "E");
    // Runs one outgoing pass in a child process against the same databases and sinks, and returns
    // the signal that ended the child.
    const int signal = RunInChildAgent(
        *f_, [](quenmail::Tdata& data, quenmail::TPassReport& report, const TClock& clock) {
            quenmail::TOutgoingMail outgoing(data, report, clock);
            outgoing.Settings.out_enable = true;
            // The hook gets the numbers about to be stamped; killing the child there leaves the
            // mails delivered but every row unstamped.
            outgoing.BeforeStamping = [](const QList<qint64>&) { ::raise(SIGKILL); };
            outgoing.Run();
        });
    ASSERT_EQ(signal, SIGKILL);
    // All three mails were delivered before the kill, yet no row is stamped.
    ASSERT_EQ(sinkA_.Messages().size(), 2);
    ASSERT_EQ(sinkB_.Messages().size(), 1);
    EXPECT_FALSE(IsSent(first));

    Agent().Button2Click();
    const auto a = sinkA_.Messages();
    const auto b = sinkB_.Messages();
    // The second pass resends all three in the same order, so a[2] and a[3] repeat a[0] and a[1],
    // and b[1] repeats b[0].
    ASSERT_EQ(a.size(), 4);
    ASSERT_EQ(b.size(), 2);
    EXPECT_TRUE(IsSent(first));
    EXPECT_TRUE(IsSent(second));
    EXPECT_FALSE(MessageId(a[0].data).isEmpty()) << a[0].data.toStdString();
    EXPECT_EQ(MessageId(a[2].data), MessageId(a[0].data));
    EXPECT_EQ(MessageId(a[3].data), MessageId(a[1].data));
    EXPECT_EQ(MessageId(b[1].data), MessageId(b[0].data));
    // Different rows still get different ids.
    EXPECT_NE(MessageId(a[0].data), MessageId(a[1].data));
    EXPECT_NE(MessageId(a[0].data), MessageId(b[0].data));

    Agent().Button2Click();
    // A third pass sends nothing more, so the total stays at six.
    EXPECT_EQ(sinkA_.Messages().size() + sinkB_.Messages().size(), 6);
}

// Every test runs once on SQLite and once on PostgreSQL, named after the backend.
INSTANTIATE_TEST_SUITE_P(Backends, Outgoing, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
