// How fast the e-mail agent works against the test servers: messages a
// second that an incoming pass turns into calls (dovecot, POP3), and queue
// rows a second that an outgoing pass sends (aiosmtpd sink, SMTP), on each
// database kind. Beside each rate stands its reference, the same work with
// no database: the same messages fetched and deleted over POP3, and as many
// messages sent to the sink, and the ratio of the two, taken within each
// round. Each kind's line says how durable its commits are, as the database
// itself reports it. Every figure is given as the least, middle and most of
// its rounds (5 unless told), the goal beside the ratio.
//
//   bench_mail_bench [messages] [sqlite|postgres|both] [rounds]
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "agents/mail/mailserver.h"
#include "agents/mail/mainscreen.h"
#include "agents/mail/pop3session.h"
#include "agents/mail/smtpsession.h"
#include "bench/durablepostgres.h"
#include "bench/rounds.h"
#include "framework/calls/callroutines.h"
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

// The same messages fetched and deleted over POP3, with no database work.
double BarePop(DovecotServer& pop, int count) {
    for (int i = 0; i < count; ++i) pop.Deliver("bench", Message(i));
    QString url, why;
    quenmail::MailServerUrl(QStringLiteral("pop3"), pop.HostAndPort(), url, why);
    QElapsedTimer t;
    t.start();
    quenmail::TPop3Session s(url, QStringLiteral("bench"), QStringLiteral("bench pw"),
                             quenmail::TNetTimeouts());
    s.Connect();
    for (const quenmail::TPop3Entry& m : s.Messages()) {
        s.Retrieve(m);
        s.Delete(m);
    }
    s.Quit();
    return t.nsecsElapsed() / 1e9;
}

// As many messages sent to the sink, with no database work.
double BareSmtp(SmtpSink& smtp, int count) {
    QString url, why;
    quenmail::MailServerUrl(QStringLiteral("smtp"), smtp.HostAndPort(), url, why);
    QElapsedTimer t;
    t.start();
    quenmail::TSmtpSession s(url, quenmail::TNetTimeouts());
    s.Connect();
    for (int i = 0; i < count; ++i)
        s.Send("helpdesk@example.com", "bench@example.com",
               "From: helpdesk@example.com\r\nTo: bench@example.com\r\nSubject: Call " +
                   QByteArray::number(1000 + i) +
                   " updated\r\n\r\nYour call has a new action.\r\n.\r\nRegards\r\n");
    return t.nsecsElapsed() / 1e9;
}

// The data area the bench works on; its PostgreSQL cluster keeps the
// server's durability (UseDurablePostgres in main).
std::unique_ptr<MailAgentFixture> BenchArea(Backend backend) {
    return std::make_unique<MailAgentFixture>(backend);
}

// How a commit reaches the disk, as the database says.
QString Durability(MailAgentFixture& f) {
    if (f.Area().backend() == Backend::Sqlite)
        return QStringLiteral("journal mode %1")
            .arg(f.One(QStringLiteral("pragma journal_mode")).toString());
    QStringList off;
    for (const char* setting : {"fsync", "synchronous_commit", "full_page_writes"}) {
        const QString value =
            f.One(QStringLiteral("select current_setting('%1')").arg(QLatin1String(setting)))
                .toString();
        if (value != QLatin1String("on"))
            off << QStringLiteral("%1=%2").arg(QLatin1String(setting), value);
    }
    return off.isEmpty() ? QStringLiteral(
                               "durable cluster (fsync, synchronous_commit, "
                               "full_page_writes on)")
                         : QStringLiteral("NOT a durable cluster (%1)").arg(off.join(", "));
}

// The incoming ratio's goal (median, at least), by kind.
double IncomingGoal(Backend backend) { return backend == Backend::Sqlite ? 0.4 : 0.3; }

void Run(Backend backend, int count, int rounds) {
    DovecotServer pop;
    pop.AddUser("bench", "bench pw");
    pop.Start();
    SmtpSink smtp;
    smtp.Start();
    const std::unique_ptr<MailAgentFixture> area = BenchArea(backend);
    MailAgentFixture& f = *area;
    std::printf("%-8s %s\n", NameOf(backend), qPrintable(Durability(f)));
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
    f.Exec(
        "insert into qxclicon (clpercode, cl_code, cldp_code, surname, email, email_sys) values "
        "('BENCH', 'ACME', 'IT', 'Bench', 'bench@example.com', 'BENCH')");
    // On a shared machine one run says more about the others' disk work
    // than about the agent's: each round sets the pass beside its reference
    // run just before it.
    TRounds popRate, inRate, inRatio, smtpRate, outRate, outRatio;
    qint64 calls = 0, sent = 0, received = 0, receivedBefore = 0;
    int mailboxLeft = 0;
    for (int round = 0; round < rounds; ++round) {
        f.Exec("update qx_email set param1 = :p", {{"p", pop.HostAndPort()}});
        const double popBare = BarePop(pop, count);
        for (int i = 0; i < count; ++i) pop.Deliver("bench", Message(i));
        const qint64 callsBefore = f.Count("select count(*) from qxcalls");
        QElapsedTimer t;
        t.start();
        f.Agent().Button1Click();
        const double in = t.nsecsElapsed() / 1e9;
        calls = f.Count("select count(*) from qxcalls") - callsBefore;
        mailboxLeft += pop.MessageCount("bench");
        popRate.Add(count / popBare);
        inRate.Add(calls / in);
        inRatio.Add((calls / in) / (count / popBare));

        // The outgoing pass sends through the SMTP sink.
        f.Exec("update qx_email set param1 = :p", {{"p", smtp.HostAndPort()}});
        for (int i = 0; i < count; ++i)
            QueueOutgoingMessage(
                "", "BENCH", QStringLiteral("Call %1 updated").arg(1000 + i),
                QStringLiteral("Your call %1 has a new action.\n.\nRegards").arg(1000 + i), "E",
                f.Db());
        const qint64 sentBefore =
            f.Count("select count(*) from qxoutmes where datesent is not null");
        t.restart();
        f.Agent().Button2Click();
        const double out = t.nsecsElapsed() / 1e9;
        sent = f.Count("select count(*) from qxoutmes where datesent is not null") - sentBefore;
        received = smtp.Messages().size() - receivedBefore;
        const double smtpBare = BareSmtp(smtp, count);
        receivedBefore = smtp.Messages().size();
        smtpRate.Add(count / smtpBare);
        outRate.Add(sent / out);
        outRatio.Add((sent / out) / (count / smtpBare));
    }
    const double goal = IncomingGoal(backend);
    std::printf(
        "%-8s incoming, %d rounds of %d messages (last round: %lld calls; mailbox left "
        "in all rounds: %d)\n",
        NameOf(backend), rounds, count, qlonglong(calls), mailboxLeft);
    std::printf("  to calls    %s messages/s\n", inRate.Text("%.1f").c_str());
    std::printf("  POP3 alone  %s messages/s\n", popRate.Text("%.1f").c_str());
    std::printf("  ratio       %s   goal: median >= %.1f: %s\n", inRatio.Text("%.2f").c_str(), goal,
                inRatio.Median() >= goal ? "met" : "NOT met");
    std::printf(
        "%-8s outgoing, %d rounds of %d queue rows (last round: %lld sent, sink received "
        "%lld)\n",
        NameOf(backend), rounds, count, qlonglong(sent), qlonglong(received));
    std::printf("  sent        %s rows/s\n", outRate.Text("%.1f").c_str());
    std::printf("  SMTP alone  %s messages/s\n", smtpRate.Text("%.1f").c_str());
    std::printf("  ratio       %s   (no goal set)\n", outRatio.Text("%.2f").c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    MailTestApp();
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    const char* only = argc > 2 && std::strcmp(argv[2], "both") != 0 ? argv[2] : nullptr;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    UseDurablePostgres(!only || std::strcmp(only, "postgres") == 0);
    if (!only || std::strcmp(only, "sqlite") == 0) Run(Backend::Sqlite, count, rounds);
    if (!only || std::strcmp(only, "postgres") == 0) Run(Backend::Postgres, count, rounds);
    return 0;
}
