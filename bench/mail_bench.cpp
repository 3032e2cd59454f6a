// How fast the e-mail agent works against the test servers: messages a
// second that an incoming pass turns into calls (dovecot, POP3), and queue
// rows a second that an outgoing pass sends (aiosmtpd sink, SMTP), on each
// database kind.
//
//   bench_mail_bench [messages] [sqlite|postgres]
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

#include "agents/mail/mainscreen.h"
#include "framework/callroutines.h"
#include "tests/support/dovecot.h"
#include "tests/support/mailagent.h"
#include "tests/support/smtpsink.h"

namespace {

QByteArray Message(int i) {
    QByteArray m = "From: user" + QByteArray::number(i % 20) +
                   "@outside.example\r\n"
                   "Subject: Benchmark message " +
                   QByteArray::number(i) + "\r\n";
    if (i % 5 != 0) {
        m += "\r\n";
        for (int l = 0; l < 20; ++l)
            m += "A line of text in the message, number " + QByteArray::number(l) + ".\r\n";
        return m;
    }
    // Every fifth message carries a 20 kB attachment.
    m += "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Type: text/plain\r\n\r\nSee the attached log.\r\n--B\r\nContent-Type: "
         "application/octet-stream\r\n"
         "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
         "filename=\"log.bin\"\r\n\r\n";
    const QByteArray data = QByteArray(20 * 1024, char('a' + i % 26)).toBase64();
    for (qsizetype at = 0; at < data.size(); at += 76) m += data.mid(at, 76) + "\r\n";
    m += "--B--\r\n";
    return m;
}

void Run(Backend backend, int count) {
    DovecotServer pop;
    pop.AddUser("bench", "bench pw");
    pop.Start();
    SmtpSink smtp;
    smtp.Start();
    MailAgentFixture f(backend);
    EmailSystemRow row;
    row.code = "BENCH";
    row.server = pop.HostAndPort();
    row.user = "bench";
    row.password = "bench pw";
    f.AddEmailSystem(row);
    if (!f.StartAgent()) {
        std::fprintf(stderr, "the agent did not start\n");
        return;
    }
    f.SetSettings({{"in_enable", "T"}, {"out_enable", "T"}});
    for (int i = 0; i < count; ++i) pop.Deliver("bench", Message(i));

    QElapsedTimer t;
    t.start();
    f.Agent().Button1Click();
    const double in = t.nsecsElapsed() / 1e9;
    const qint64 calls = f.Count("select count(*) from qxcalls");

    // The outgoing pass sends through the SMTP sink.
    f.Exec("update qx_email set param1 = :p", {{"p", smtp.HostAndPort()}});
    f.Exec(
        "insert into qxclicon (clpercode, cl_code, cldp_code, surname, email, email_sys) values "
        "('BENCH', 'ACME', 'IT', 'Bench', 'bench@example.com', 'BENCH')");
    for (int i = 0; i < count; ++i)
        QueueOutgoingMessage(
            "", "BENCH", QStringLiteral("Call %1 updated").arg(1000 + i),
            QStringLiteral("Your call %1 has a new action.\n.\nRegards").arg(1000 + i), "E",
            f.Db());
    t.restart();
    f.Agent().Button2Click();
    const double out = t.nsecsElapsed() / 1e9;
    const qint64 sent = f.Count("select count(*) from qxoutmes where datesent is not null");

    std::printf(
        "%-8s incoming: %lld of %d messages to calls in %.2f s = %.1f messages/s (mailbox left: "
        "%d)\n",
        NameOf(backend), calls, count, in, calls / in, pop.MessageCount("bench"));
    std::printf(
        "%-8s outgoing: %lld of %d queue rows sent in %.2f s = %.1f rows/s (sink received %lld)\n",
        NameOf(backend), sent, count, out, sent / out, qint64(smtp.Messages().size()));
}

}  // namespace

int main(int argc, char** argv) {
    MailTestApp();
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    const char* only = argc > 2 ? argv[2] : nullptr;
    if (!only || std::strcmp(only, "sqlite") == 0) Run(Backend::Sqlite, count);
    if (!only || std::strcmp(only, "postgres") == 0) Run(Backend::Postgres, count);
    return 0;
}
