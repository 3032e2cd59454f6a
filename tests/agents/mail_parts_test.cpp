// The e-mail agent's building blocks without servers: safe file names and
// new files, the escaped text page, server names, mailbox addresses, and
// messages composed and taken apart again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "agents/mail/incomingmessage.h"
#include "agents/mail/mailerror.h"
#include "agents/mail/mailfiles.h"
#include "agents/mail/mailserver.h"
#include "agents/mail/messagetext.h"
#include "agents/mail/notification.h"
#include "tests/support/mailagent.h"

namespace {

using namespace quenmail;

// Each case gives a sender's name, its MIME type and the expected result. Folder parts are cut
// down to the last component, and control and direction characters are dropped. A name with
// nothing usable left becomes "attachment" plus an extension taken from the MIME type, or no
// extension when the type is unknown.
TEST(MailFiles, SenderNamesAreMadeSafe) {
    MailTestApp();
    const struct {
        const char* given;
        const char* mime;
        const char* safe;
    } cases[] = {
        {"report.pdf", "application/pdf", "report.pdf"},
        {"../../etc/passwd", "text/plain", "passwd"},
        {"C:\\Users\\x\\evil.exe", "application/octet-stream", "evil.exe"},
        {"..", "text/plain", "attachment.txt"},
        {".", "image/png", "attachment.png"},
        {"", "application/pdf", "attachment.pdf"},
        {"   ", "application/x-unknown-thing", "attachment"},
        {"a\r\nb\tc\x07.txt", "text/plain", "abc.txt"},
        {"dir/", "text/plain", "attachment.txt"},
        {"\xe2\x80\xaegpj.exe", "text/plain", "gpj.exe"},  // right-to-left override dropped
        {"Pr\xc3\xbc"
         "fbericht.pdf",
         "application/pdf",
         "Pr\xc3\xbc"
         "fbericht.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(QString::fromUtf8(c.given), c.mime), QString::fromUtf8(c.safe))
            << c.given;
    // A call's text file is digits followed by ".htm" in any case; a suffix after the digits or
    // ".html" does not match.
    EXPECT_TRUE(LooksLikeCallText("1000.htm"));
    EXPECT_TRUE(LooksLikeCallText("42.HTM"));
    EXPECT_FALSE(LooksLikeCallText("1000_1.htm"));
    EXPECT_FALSE(LooksLikeCallText("1000.html"));
}

TEST(MailFiles, NewFilesNeverReplaceOrFollowAnything) {
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString d = dir.path();
    // A name already taken gets "_1" before its extension, and a trailing slash on the folder
    // gives the same path.
    TWrittenFile a = WriteNewFile(d, "x.txt", "one", true);
    TWrittenFile b = WriteNewFile(d + "/", "x.txt", "two", true);
    EXPECT_EQ(a.path, d + "/x.txt");
    EXPECT_EQ(b.path, d + "/x_1.txt");
    // A link planted under the wanted name is passed over, not followed.
    ASSERT_TRUE(QFile::link(outside.path() + "/target", d + "/y.txt"));
    TWrittenFile c = WriteNewFile(d, "y.txt", "three", true);
    EXPECT_EQ(c.path, d + "/y_1.txt");
    // Nothing was created at the link's target.
    EXPECT_FALSE(QFile::exists(outside.path() + "/target"));
    // A call's text file name is never taken by an attachment.
    EXPECT_EQ(WriteNewFile(d, "77.htm", "att", true).name, "77_1.htm");
    EXPECT_EQ(WriteNewFile(d, "77.htm", "<html>", false).name, "77.htm");
    QFile f(d + "/x.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first file keeps its own content and is not overwritten by the second write.
    EXPECT_EQ(f.readAll(), "one");
    // Errors say why and leave nothing behind.
    EXPECT_THROW(WriteNewFile(d + "/missing", "z.txt", "x", true), EMailError);
    EXPECT_THROW(WriteNewFile("", "z.txt", "x", true), EMailError);
    EXPECT_THROW(WriteNewFile(d + "/" + QString(250, QChar('d')), "z.txt", "x", true), EMailError);
}

// A group's files are flushed together (more of them than the kernel takes
// in one go, too); a file that cannot be flushed, wherever it stands in the
// group, fails the group and is named.
TEST(MailFiles, AGroupsFilesAreFlushedTogetherAndOneThatCannotBeIsNamed) {
    QTemporaryDir dir;
    const QString d = dir.path();
    QStringList paths;
    // TFlush::Later leaves each file unflushed, so SyncFiles flushes all 300 as one group.
    for (int i = 0; i < 300; ++i)
        paths << WriteNewFile(d, QStringLiteral("%1.txt").arg(i), QByteArray::number(i), true, 0,
                              TFlush::Later)
                     .path;
    EXPECT_NO_THROW(SyncFiles(paths, d));
    QFile f(d + "/299.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "299");
    // A folder that cannot be flushed is no failure of its files.
    EXPECT_NO_THROW(SyncFiles(paths.mid(0, 3), d + "/no such folder"));

    const struct {
        const char* name;
        QString path;
    } failing[] = {
        {"gone", d + "/gone.txt"},
        {"no flush", QStringLiteral("/dev/null")},  // a device without a disk behind it
    };
    for (const auto& c : failing) {
        // Positions 0, 150 and 300 put the bad path first, in the middle and, because the group
        // already holds 300 paths, last.
        for (const int at : {0, 150, 300}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            QStringList group = paths;
            group.insert(at, c.path);
            try {
                SyncFiles(group, d);
                ADD_FAILURE() << "no error";
            } catch (const EMailError& e) {
                // The error names the path that could not be flushed.
                EXPECT_TRUE(e.Message().contains(c.path)) << e.Message().toStdString();
            }
        }
    }
}

// The five characters < > " ' & are all escaped, with the apostrophe written as &#39;.
TEST(MessageText, EverythingABrowserReadsIsEscaped) {
    EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    const QString page =
        QString::fromUtf8(MessageTextPage("<title>", "<script>alert(1)</script>\nline 2"));
    EXPECT_FALSE(page.contains("<script"));
    EXPECT_FALSE(page.contains("<title><title>"));
    EXPECT_TRUE(page.contains("&lt;script&gt;alert(1)&lt;/script&gt;\nline 2"));
    EXPECT_TRUE(page.contains("Content-Security-Policy"));
}

TEST(MailServer, OnlyServerNamesBecomeAddresses) {
    const struct {
        const char* given;
        const char* url;  // empty: refused
    } cases[] = {
        {"mail.example.com", "pop3://mail.example.com/"},
        {" 10.0.0.5:2110 ", "pop3://10.0.0.5:2110/"},
        {"[::1]:110", "pop3://[::1]:110/"},
        {"", ""},
        {"mail.example.com/1", ""},
        {"user:pw@mail.example.com", ""},
        {"mail.example.com:99999", ""},
        {"mail example.com", ""},
        {"mail.example.com\r\nDELE 1", ""},
        {"mail.example.com?x", ""},
    };
    for (const auto& c : cases) {
        QString url, why;
        const bool ok = MailServerUrl("pop3", QString::fromUtf8(c.given), url, why);
        EXPECT_EQ(ok, *c.url != '\0') << c.given;
        if (ok)
            EXPECT_EQ(url, c.url);
        else
            EXPECT_FALSE(why.isEmpty());
    }
}

// Exactly one mailbox is taken. The display name is left out of the envelope and CR LF is removed.
// A non-ASCII domain becomes its xn-- form, while a non-ASCII local part, groups, lists, empty
// input and "<>" are refused.
TEST(Notification, OnlyOneValidMailboxIsTaken) {
    const struct {
        const char* given;
        const char* envelope;  // empty: refused
    } cases[] = {
        {"user@example.com", "user@example.com"},
        {"Jane Doe <jane@example.com>", "jane@example.com"},
        {"jane@exa\r\nmple.com", "jane@example.com"},
        {"user@b\xc3\xbc"
         "cher.example",
         "user@xn--bcher-kva.example"},
        {"not an address", ""},
        {"a@b@c.example", ""},
        {"x@example.com, y@example.com", ""},
        {"", ""},
        {"group: a@example.com;", ""},
        {"<>", ""},
        {"j\xc3\xb6rg@example.com", ""},
    };
    for (const auto& c : cases) {
        TMailbox m;
        QString why;
        const bool ok = ParseMailbox(QString::fromUtf8(c.given), m, why);
        EXPECT_EQ(ok, *c.envelope != '\0') << c.given << " " << why.toStdString();
        if (ok) {
            EXPECT_EQ(m.envelope, QByteArray(c.envelope)) << c.given;
        }
    }
}

TEST(Notification, ComposedMailReadsBackAsWritten) {
    TMailbox from, to;
    QString why;
    ASSERT_TRUE(ParseMailbox(QString::fromUtf8("Help Desk <desk@quenrix.test>"), from, why));
    ASSERT_TRUE(
        ParseMailbox(QString::fromUtf8("J\xc3\xb6rg M\xc3\xbcller <joerg@example.com>"), to, why));
    // The text has dot lines, non-ASCII characters, a CRLF and a 2000-character line that has to
    // be wrapped or encoded.
    const QString text = QString::fromUtf8(".\n..\n.dot\nline with \xc3\xa4\xc3\xb6\xc3\xbc\r\n") +
                         QString(2000, QChar('x')) + "\nlast";
    const QByteArray mail =
        ComposeNotification(from, to, QString::fromUtf8("Subject \xe2\x82\xac\r\nX-Evil: 1"), text,
                            QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // After splitting on LF, each line keeps its CR, so 999 allows 998 characters plus CR; every
    // byte must be 7-bit.
    for (const QByteArray& line : mail.split('\n')) {
        EXPECT_LE(line.size(), 999);
        for (char c : line) EXPECT_TRUE(uchar(c) < 0x80) << line.toStdString();
    }
    EXPECT_FALSE(mail.contains("\r\nX-Evil:"));
    const TIncomingMessage back = ParseIncomingMessage(mail);
    // The CR LF in the subject reads back as a space, so no X-Evil header appears.
    EXPECT_EQ(back.subject, QString::fromUtf8("Subject \xe2\x82\xac X-Evil: 1"));
    QString expected = text;
    // A CRLF in the text reads back as a single LF.
    expected.replace("\r\n", "\n");
    EXPECT_EQ(back.bodyText, expected + "\n");
    EXPECT_EQ(back.fromAddress, "desk@quenrix.test");
}

TEST(IncomingMessage, AnythingReadIsTurnedIntoText) {
    // No header block at all, a charset nobody knows, bytes that are not UTF-8.
    const TIncomingMessage garbage = ParseIncomingMessage("\x01\x02 not a message \xff\xfe\r\n");
    EXPECT_TRUE(garbage.fromAddress.isEmpty());
    const TIncomingMessage unknown = ParseIncomingMessage(
        "From: <broken\r\nSubject: =?x-unknown?Q?abc?=\r\nContent-Type: text/plain; "
        "charset=x-unknown\r\n\r\n"
        "caf\xe9\r\n");
    EXPECT_TRUE(unknown.fromAddress.isEmpty());
    // With an unknown charset, the body still becomes valid text that starts with the readable
    // bytes.
    EXPECT_TRUE(unknown.bodyText.startsWith("caf"));
    EXPECT_TRUE(unknown.bodyText.toUtf8().isValidUtf8());
    const TIncomingMessage latin = ParseIncomingMessage(
        "From: a@b.example\r\nContent-Type: text/plain; charset=iso-8859-1\r\n\r\ncaf\xe9\r\n");
    // A body that declares iso-8859-1 is decoded by that charset.
    EXPECT_EQ(latin.bodyText, QString::fromUtf8("caf\xc3\xa9\n"));
    EXPECT_EQ(latin.fromAddress, "a@b.example");
}

}  // namespace
