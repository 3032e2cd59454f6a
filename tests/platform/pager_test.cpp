/*
 * Tests the pager code in two layers. The first layer checks the pure helpers: TAP block checksums
 * and splitting, conversion to 7-bit pager text, COM port names, modem setup strings, and
 * PowerPage's refusal of bad arguments. The second layer runs whole calls against a Python script
 * on a pseudo-terminal. The script acts as both the modem and the paging terminal. It prints its
 * device path first and, on exit, a JSON record of what it received. A global environment creates
 * the QCoreApplication before any test runs and deletes it after all of them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "platform/pager/modem.h"
#include "platform/pager/pageoutcome.h"
#include "platform/pager/pagertext.h"
#include "platform/pager/portname.h"
#include "platform/pager/powerpage.h"
#include "platform/pager/tapblock.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using pager::PageStatus;

// The serial port's notifiers want an application object.
class Application : public ::testing::Environment {
public:
    // QCoreApplication keeps references to argc and argv for as long as it lives. They are members
    // here so they outlive the application object.
    void SetUp() override { app_ = new QCoreApplication(argc_, argv_); }
    void TearDown() override { delete app_; }

private:
    int argc_ = 1;
    // A writable array, because argv needs char* and a string literal would be const.
    char name_[8] = "test";
    // Null-terminated list with argc 1, so the application sees only the program name.
    char* argv_[2] = {name_, nullptr};
    QCoreApplication* app_ = nullptr;
};

// The pointer is kept so that registration runs during static initialisation, before the tests
// start; gtest owns and deletes the environment.
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new Application);

// A modem with a paging terminal behind it, on a pseudo-terminal, played by
// tests/support/tap_terminal.py (its options are described there).
class TapTerminal {
public:
    // If the script does not start within 10 s, device_ stays empty. Tests check for that with
    // ASSERT_FALSE before paging.
    explicit TapTerminal(const QStringList& options = {}) {
        process_.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(QX_SOURCE_DIR "/tests/support/tap_terminal.py")} + options);
        if (!process_.waitForStarted(10000)) return;
        // The empty loop body is intended. It waits until a whole line is buffered, or until a 10
        // s wait yields nothing.
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        // The script's first line is the pseudo-terminal path; trimmed drops its newline.
        device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    // Kills a script still running, for example after a failed assertion, so it does not outlive
    // the test.
    ~TapTerminal() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QString Device() const { return device_; }

    // What the terminal received, once the program has closed its end.
    QJsonObject Record() {
        // Waits up to 15 s for the script to exit. Only the last output line is parsed; earlier
        // lines, such as the device path, are skipped.
        process_.waitForFinished(15000);
        // Trimming first makes the JSON line last rather than an empty string after the final
        // newline. Output that is not JSON gives an empty object, so the field checks fail instead
        // of crashing.
        const QList<QByteArray> lines = process_.readAllStandardOutput().trimmed().split('\n');
        return QJsonDocument::fromJson(lines.last()).object();
    }

private:
    QProcess process_;
    QString device_;
};

struct PageCall {
    // Stays -1 only if PowerPage never returns a value into it.
    int code = -1;
    QString text;
};

// Fixes baud rate, setup string and dial command. "ATZ~AT&F~", "ATDT" and "555 0123" are what the
// commands list later shows as ATZ, AT&F and ATDT555 0123.
PageCall Page(const QString& device, const QString& pagerId, const QString& message,
              const QString& timeLimit = QStringLiteral("240"),
              const QString& parity = QStringLiteral("N")) {
    PageCall call;
    // call.text receives PowerPage's result text by reference.
    call.code = PowerPage(device, "115200", "ATZ~AT&F~", "ATDT", "555 0123", pagerId, timeLimit,
                          message, "", call.text, "Quenrix! Email Agent", "Paging...", " ", parity);
    return call;
}

// A value that is not an array yields an empty list.
QStringList Strings(const QJsonValue& array) {
    QStringList out;
    for (const QJsonValue& v : array.toArray()) out << v.toString();
    return out;
}

// Worked case: STX 2 + "123" 150 + CR 13 + "ABC" 198 + CR 13 + ETX 3 = 379 = 0x17B. Each hex digit
// is added to '0', so 1→'1', 7→'7' and 11→';'. Only the low 7 bits of each byte count, so 0xC1
// adds 0x41.
TEST(PagerBlock, ChecksumIsTheLow12BitsOfThe7BitSumAsThreeCharacters) {
    const struct {
        QByteArray stxThroughEtx;
        QByteArray checksum;
    } cases[] = {
        {QByteArray("\x02"
                    "123\r"
                    "ABC\r"
                    "\x03"),
         "17;"},                                                      // 379 = 0x17B
        {QByteArray("\x02\x03"), "005"},                              // 5
        {QByteArray("\x02\xC1\x03"), "046"},                          // 0xC1 counts as 0x41
        {QByteArray("\x02") + QByteArray(22, 'z') + ";\x03", ":;<"},  // 0xABC
        {QByteArray("\x02") + QByteArray(40, 'z') + "\x03", "315"},   // 0x1315: 0x315 kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stxThroughEtx.toHex().toStdString());
        EXPECT_EQ(pager::TapChecksum(c.stxThroughEtx), c.checksum);
    }
}

// Layout is STX, id, CR, message, CR, ETX, three checksum characters, CR. An empty message still
// keeps its own CR.
TEST(PagerBlock, BlockCarriesIdMessageChecksumAndClosingCr) {
    EXPECT_EQ(pager::TapBlock("123", "ABC"), QByteArray("\x02"
                                                        "123\r"
                                                        "ABC\r"
                                                        "\x03"
                                                        "17;\r"));
    EXPECT_EQ(pager::TapBlock("1", ""), QByteArray("\x02"
                                                   "1\r\r\x03") +
                                            pager::TapChecksum("\x02"
                                                               "1\r\r\x03") +
                                            "\r");
}

TEST(PagerBlock, LongMessagesAreSplitIntoFullBlocksThatJoinBackToTheMessage) {
    // Apart from the message, a block holds 8 bytes plus the id. So 7 + 8 + 241 and 31 + 8 + 217
    // both reach the same block maximum. 521 characters make 241+241+39 or 217+217+87.
    const QByteArray shortId = "1234567";  // room for 241 characters a block
    const QByteArray longId(31, '9');      // room for 217
    const struct {
        QByteArray id;
        int length;
        int pieces;
    } cases[] = {{shortId, 0, 1},   {shortId, 1, 1},  {shortId, 241, 1}, {shortId, 242, 2},
                 {shortId, 521, 3}, {longId, 217, 1}, {longId, 218, 2},  {longId, 521, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id.size() << " " << c.length);
        QByteArray message;
        for (int i = 0; i < c.length; ++i) message += char('a' + i % 26);
        const QList<QByteArray> pieces = pager::SplitForBlocks(c.id, message);
        ASSERT_EQ(pieces.size(), c.pieces);
        EXPECT_EQ(pieces.join(), message);
        for (const QByteArray& piece : pieces) {
            const int size = int(pager::TapBlock(c.id, piece).size());
            EXPECT_LE(size, pager::kTapBlockMax);
            // Compares addresses to find the last piece, the only one allowed to be shorter than
            // the maximum.
            if (&piece != &pieces.last()) {
                EXPECT_EQ(size, pager::kTapBlockMax);
            }
        }
    }
}

// Cases cover several conversions. CR LF collapses to one space, and tab and other control
// characters become spaces. Accents are dropped, and compatibility forms such as full-width
// letters, no-break space and ligatures are decomposed. A character with no ASCII form becomes a
// single '?', even when it takes a surrogate pair.
TEST(PagerText, MessagesBecomePrintable7BitText) {
    const struct {
        QString text;
        QByteArray paged;
    } cases[] = {
        {"Server MAIL1 is down", "Server MAIL1 is down"},
        {"Line one\r\nLine two\nthree\tfour", "Line one Line two three four"},
        {QString::fromUtf8("Caf\u00e9 No\u00ebl \u00c5se"), "Cafe Noel Ase"},
        {QString::fromUtf8("\u20ac5 \u00bd done \U0001F600"), "?5 ? done ?"},
        {QString::fromUtf8("\uff21\u00a0\ufb01"),
         "A fi"},  // full-width A, no-break space, ligature
        {QString("a\x01"
                 "b\x7F"
                 "c"),
         "a b c"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(pager::ToPagerText(c.text), c.paged);
    }
}

// COMn maps to /dev/ttyS(n-1), ignoring case and surrounding spaces. COM0, trailing characters and
// every other name pass through unchanged, and an empty name stays empty.
TEST(PagerPort, ComNamesMapToSerialDevicesAndPathsStayAsTheyAre) {
    const struct {
        QString port;
        QString device;
    } cases[] = {{"COM1", "/dev/ttyS0"},       {"com8", "/dev/ttyS7"}, {" COM3 ", "/dev/ttyS2"},
                 {"COM10", "/dev/ttyS9"},      {"COM0", "COM0"},       {"COM1x", "COM1x"},
                 {"/dev/pts/4", "/dev/pts/4"}, {"ttyUSB0", "ttyUSB0"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        EXPECT_EQ(pager::SerialDeviceFor(c.port), c.device);
    }
}

// Trailing spaces before a tilde are dropped, and a last command without a tilde is still kept. A
// lone "~" gives one empty command, while an empty string gives none.
TEST(PagerModem, TildeEndsEachSetupCommandAndAnEmptyOneIsAPause) {
    const struct {
        QString setup;
        QStringList commands;
    } cases[] = {
        {"ATZ~", {"ATZ"}},
        {"ATZ~AT&F~", {"ATZ", "AT&F"}},
        {"ATZ~~AT&F E0", {"ATZ", "", "AT&F E0"}},
        {"ATZ      ~", {"ATZ"}},  // a padded column value with "~" after it
        {"ATZ", {"ATZ"}},
        {"~", {""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup.toStdString());
        EXPECT_EQ(pager::ModemCommands(c.setup), c.commands);
    }
}

// Each case spoils exactly one argument of an otherwise valid set. The refusal can therefore be
// traced to that argument alone.
TEST(PowerPage, ArgumentsThatCannotBeUsedAreRefusedBeforeAnythingIsSent) {
    const QString ok[] = {"COM1", "2400", "ATZ~", "ATDT", "5550123", "1234", "N"};
    const struct {
        int argument;  // index into ok[]
        QString value;
        QString text;
    } cases[] = {
        {0, "", "No pager port set"},
        {1, "", "No pager baud rate set"},
        {1, "fast", "The pager baud rate fast is not a speed"},
        {1, "2400.5", "The pager baud rate 2400.5 is not a speed"},
        {1, "-300", "The pager baud rate -300 is not a speed"},
        {2, "ATZ\rATDT911~",
         "The modem initialisation command holds characters a modem cannot take"},
        {3, "ATDT\r", "The modem dial command holds characters a modem cannot take"},
        {4, " ", "No paging service number set"},
        {4, "555\r+++", "The paging service number holds characters a modem cannot dial"},
        {5, "", "No pager id"},
        {5, QString(32, '1'), "The pager id is longer than 31 characters"},
        {5, QString::fromUtf8("12\u00e9"), "The pager id holds characters a pager cannot take"},
        {5, "12\r34", "The pager id holds characters a pager cannot take"},
        {6, "X", "The pager parity must be N, E or O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString a[7];
        std::copy(std::begin(ok), std::end(ok), a);
        a[c.argument] = c.value;
        // Starting with other text shows PowerPage overwrites the result text rather than leaving
        // it.
        QString text = "left over";
        const int code = PowerPage(a[0], a[1], a[2], a[3], a[4], a[5], "240", "Server down", "",
                                   text, "Quenrix! Email Agent", "Paging...", " ", a[6]);
        EXPECT_EQ(code, int(PageStatus::BadArgument));
        EXPECT_EQ(text, c.text);
    }
}

TEST(PowerPage, PortThatCannotBeOpenedIsReported) {
    const PageCall call = Page("/dev/no-such-pager-port", "1234", "Server down");
    EXPECT_EQ(call.code, int(PageStatus::PortNotOpened));
    // The fixed prefix is followed by the system's reason, which the test does not pin down; it
    // only bounds the total length.
    EXPECT_TRUE(call.text.startsWith("Cannot open the pager port /dev/no-such-pager-port: "))
        << call.text.toStdString();
    EXPECT_LE(call.text.size(), 101);
}

TEST(PowerPage, AcceptedPageReachesTheTerminalWithIdMessageAndChecksum) {
    TapTerminal terminal;
    ASSERT_FALSE(terminal.Device().isEmpty());
    // The spaces around the id are expected to be trimmed, since the block arrives with id "1234".
    const PageCall call = Page(terminal.Device(), " 1234 ", "Call 42: server MAIL1 is down");
    EXPECT_EQ(call.code, 0);
    EXPECT_EQ(call.text, "Page sent");

    const QJsonObject got = terminal.Record();
    // The setup commands come in order, then the dial command joined to the number, and ATH0 last
    // to go back on hook.
    EXPECT_EQ(Strings(got["commands"]), (QStringList{"ATZ", "AT&F", "ATDT555 0123", "ATH0"}));
    // One log-on exchange was recorded, and the script reports its content as an empty string.
    EXPECT_EQ(Strings(got["logons"]), QStringList{""});
    const QJsonArray blocks = got["blocks"].toArray();
    ASSERT_EQ(blocks.size(), 1);
    const QJsonObject block = blocks[0].toObject();
    EXPECT_EQ(block["id"].toString(), "1234");
    EXPECT_EQ(block["message"].toString(), "Call 42: server MAIL1 is down");
    EXPECT_TRUE(block["checksum_ok"].toBool());
    EXPECT_EQ(block["raw"].toString().toLatin1(),
              pager::TapBlock("1234", "Call 42: server MAIL1 is down"));
    EXPECT_EQ(got["logoffs"].toInt(), 1);
    EXPECT_EQ(got["escapes"].toInt(), 0);  // the modem reported the far end gone
}

TEST(PowerPage, LongMessageGoesAsConsecutivePagesCutAt521Characters) {
    QString message = QString::fromUtf8("Caf\u00e9 printer jammed\r\nsecond line. ");
    while (message.size() < 600) message += QStringLiteral("More text %1. ").arg(message.size());
    TapTerminal terminal;
    // A 7-character id leaves room for 241 characters a block, so 521 characters need three
    // blocks.
    const PageCall call = Page(terminal.Device(), "1234567", message);
    EXPECT_EQ(call.code, 0) << call.text.toStdString();

    const QJsonArray blocks = terminal.Record()["blocks"].toArray();
    ASSERT_EQ(blocks.size(), 3);
    QString joined;
    for (const QJsonValue& b : blocks) {
        EXPECT_EQ(b["id"].toString(), "1234567");
        EXPECT_TRUE(b["checksum_ok"].toBool());
        EXPECT_LE(b["raw"].toString().size(), pager::kTapBlockMax);
        joined += b["message"].toString();
    }
    // The cut is taken from the original text before conversion. The é and the CR LF are still
    // counted as in the source when the 521 are chosen.
    EXPECT_EQ(joined.toLatin1(), pager::ToPagerText(message.left(521)));
    EXPECT_TRUE(joined.startsWith("Cafe printer jammed second line. "));
}

// How the call ends for each behaviour of the modem and the terminal, and
// how it is left: logged off while the terminal still listens, "+++" only
// while the modem still holds the call, and back on hook with ATH0 unless
// the call never started or the line is gone.
TEST(PowerPage, EachWayACallCanEndGivesItsResultAndHangsUp) {
    // One row per way a call can end. Options select the script's behaviour, and the remaining
    // fields say what PowerPage returns and what the terminal records.
    const struct {
        const char* name;
        QStringList options;
        QString timeLimit;
        QString parity;
        PageStatus status;
        QString text;
        int blocks;  // blocks the terminal received
        int logoffs;
        int escapes;
        bool hungUp;  // ATH0 was the last command
    } cases[] = {
        {"parity the pty refuses", {}, "240", "E", PageStatus::Sent, "Page sent", 1, 1, 0, true},
        {"NAK then ACK",
         {"--replies", "NAK,ACK"},
         "240",
         "N",
         PageStatus::Sent,
         "Page sent",
         2,
         1,
         0,
         true},
        {"log-on asked again",
         {"--login", "NAK,ACK"},
         "240",
         "N",
         PageStatus::Sent,
         "Page sent",
         1,
         1,
         0,
         true},
        {"modem still online after log-off",
         {"--stay-online"},
         "240",
         "N",
         PageStatus::Sent,
         "Page sent",
         1,
         1,
         1,
         true},
        {"RS",
         {"--replies", "RS", "--stay-online"},
         "240",
         "N",
         PageStatus::PageRefused,
         "The paging terminal refused the page",
         1,
         1,
         1,
         true},
        {"NAK four times",
         {"--replies", "NAK,NAK,NAK,NAK"},
         "240",
         "N",
         PageStatus::PageRefused,
         "The paging terminal kept asking for the page again",
         4,
         1,
         0,
         true},
        {"ESC EOT at the page",
         {"--replies", "EOT"},
         "240",
         "N",
         PageStatus::TerminalHungUp,
         "The paging terminal ended the call",
         1,
         0,
         0,
         true},
        {"no reply to the page",
         {"--replies", "SILENT"},
         "1",
         "N",
         PageStatus::TerminalSilent,
         "No reply from the paging terminal to the page",
         1,
         0,
         1,
         true},
        {"hangs up mid-way",
         {"--replies", "HANGUP"},
         "240",
         "N",
         PageStatus::LineLost,
         "Lost the line to the modem",
         1,
         0,
         0,
         false},
        {"log-on refused",
         {"--login", "EOT"},
         "240",
         "N",
         PageStatus::LoginRefused,
         "The paging terminal refused the log-on",
         0,
         0,
         0,
         true},
        {"never CONNECT",
         {"--modem", "noconnect"},
         "1",
         "N",
         PageStatus::NotConnected,
         "The paging service did not answer",
         0,
         0,
         0,
         true},
        {"busy",
         {"--modem", "busy"},
         "240",
         "N",
         PageStatus::NotConnected,
         "The paging service line is busy",
         0,
         0,
         0,
         false},
        {"modem silent",
         {"--modem", "silent"},
         "1",
         "N",
         PageStatus::ModemSilent,
         "No answer from the modem",
         0,
         0,
         0,
         false},
        {"modem refuses a command",
         {"--refuse", "AT&F"},
         "240",
         "N",
         PageStatus::ModemRefused,
         "The modem refused the command AT&F",
         0,
         0,
         0,
         false},
    };
    // Each case gets a fresh script so no state carries over. The cases that wait on silence pass
    // a time limit of 1 instead of 240 so they end quickly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TapTerminal terminal(c.options);
        ASSERT_FALSE(terminal.Device().isEmpty());
        const PageCall call = Page(terminal.Device(), "1234", "Server down", c.timeLimit, c.parity);
        EXPECT_EQ(call.code, int(c.status));
        EXPECT_EQ(call.text, c.text);
        const QJsonObject got = terminal.Record();
        EXPECT_EQ(got["blocks"].toArray().size(), c.blocks);
        // Even calls that fail must never have sent a block with a bad checksum.
        for (const QJsonValue& b : got["blocks"].toArray()) EXPECT_TRUE(b["checksum_ok"].toBool());
        EXPECT_EQ(got["logoffs"].toInt(), c.logoffs);
        EXPECT_EQ(got["escapes"].toInt(), c.escapes);
        // hungUp only checks whether ATH0 came last; commands before it are not compared here.
        EXPECT_EQ(Strings(got["commands"]).endsWith("ATH0"), c.hungUp);
    }
}

}  // namespace
