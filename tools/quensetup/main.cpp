// quensetup: makes a Quenrix data area from the delivered rows.
//
//   quensetup --desktop DIR --dsn NAME --name AREA [--ini FILE]
//             [--generate-password | --password-stdin] [--first-call N] [--first-cm N]
//             [--first-sla N] [--first-request N] [--first-order N] [--data DIR]
//   quensetup --server-dsn DSN [--user U] [--kind C2] --name AREA [--ini FILE] ...
//
// The administrator's password is asked for at the terminal unless it is
// read from standard input or generated (then it is shown once).
#include <termios.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <vector>

#include "framework/login/dataareas.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "tools/quensetup/dataareasetup.h"

namespace {

// Reads one line from standard input without its newline; end of input gives an empty string. When
// echo is false and input is a terminal, echo is switched off for the read and the previous
// settings are restored afterwards.
QString ReadLine(bool echo) {
    termios old{};
    const bool tty = isatty(STDIN_FILENO);
    if (tty && !echo) {
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~ECHO;
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty && !echo) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // The user's Enter was not echoed, so a newline goes to stderr to end the prompt line.
        std::fputs("\n", stderr);
    }
    return QString::fromStdString(line);
}

// Prompts go to stderr, which keeps stdout for the generated-password notice. Two differing
// entries throw before any data area work starts.
QString AskPassword() {
    std::fputs("Password for the administrator ADMIN: ", stderr);
    const QString first = ReadLine(false);
    std::fputs("Type it again: ", stderr);
    const QString second = ReadLine(false);
    if (first != second) throw std::runtime_error("The two passwords differ");
    return first;
}

QString GeneratePassword() {
    static const char chars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    // Makes 14 draws from the system random generator, one per character.
    for (int i = 0; i < 14; ++i)
        out += QLatin1Char(chars[QRandomGenerator::system()->bounded(int(sizeof chars - 1))]);
    return out;
}

// The first number of each kind of document, chosen by the creator.
struct FirstNumber {
    const char* option;
    const char* what;
    // Matches the member's default in TSetupOptions and also becomes the option's default value
    // text.
    qint64 byDefault;
    // A pointer to the TSetupOptions member this option fills, so one loop can both declare the
    // options and store their parsed values.
    qint64 TSetupOptions::*field;
};
// Order matters: main builds firstOptions[i] from kFirstNumbers[i], and the parse loop uses that
// same index to find the option name and the field.
const FirstNumber kFirstNumbers[] = {
    {"first-call", "call", 1000, &TSetupOptions::firstCallNumber},
    {"first-cm", "change-management project", 1, &TSetupOptions::firstCmNumber},
    {"first-sla", "SLA", 1, &TSetupOptions::firstSlaNumber},
    {"first-request", "purchase request", 1, &TSetupOptions::firstRequestNumber},
    {"first-order", "purchase order", 1, &TSetupOptions::firstOrderNumber},
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quensetup"));
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Makes a Quenrix data area from the delivered rows."));
    p.addHelpOption();
    const QCommandLineOption desktop(
        QStringLiteral("desktop"),
        QStringLiteral("Make a desktop data area in the new folder <dir>."), QStringLiteral("dir"));
    const QCommandLineOption serverDsn(
        QStringLiteral("server-dsn"),
        QStringLiteral("Fill the empty server database of the data source <dsn>."),
        QStringLiteral("dsn"));
    const QCommandLineOption dsn(QStringLiteral("dsn"),
                                 QStringLiteral("Data source name to write for a desktop area."),
                                 QStringLiteral("dsn"));
    const QCommandLineOption name(QStringLiteral("name"),
                                  QStringLiteral("Data area name users pick."),
                                  QStringLiteral("name"));
    const QCommandLineOption kind(QStringLiteral("kind"),
                                  QStringLiteral("Kind of a server area: C2 (default) or C1."),
                                  QStringLiteral("kind"), QStringLiteral("C2"));
    const QCommandLineOption user(
        QStringLiteral("user"),
        QStringLiteral("Server login; its password is asked for at the terminal (empty when "
                       "the data source holds it)."),
        QStringLiteral("user"));
    // Computed once, so the same path appears in --help and is used whenever --ini is absent.
    const QString defaultIni = DataAreaFileFor(QCoreApplication::applicationFilePath());
    const QCommandLineOption ini(
        QStringLiteral("ini"),
        QStringLiteral("The quendata.ini to add the area to (default: quendata.ini in the folder "
                       "above the programs' folder, %1).")
            .arg(defaultIni),
        QStringLiteral("file"));
    // Because DefaultDataDir() is given as the default value, p.value(data) returns a path even
    // without --data.
    const QCommandLineOption data(
        QStringLiteral("data"),
        QStringLiteral("Folder of the delivered rows (default: the checkout's data folder, %1).")
            .arg(DefaultDataDir()),
        QStringLiteral("dir"), DefaultDataDir());
    const QCommandLineOption generate(
        QStringLiteral("generate-password"),
        QStringLiteral("Generate the administrator password and show it once."));
    const QCommandLineOption stdinPw(
        QStringLiteral("password-stdin"),
        QStringLiteral("Read the administrator password from the first line of standard input. "
                       "The server login's password is then not asked for: it must be in the "
                       "data source."));
    p.addOptions({desktop, serverDsn, dsn, name, kind, user, ini, data, generate, stdinPw});
    // The vector keeps each option so its value can be queried after parsing. addOption receives
    // back() right after emplace_back, before any later reallocation.
    std::vector<QCommandLineOption> firstOptions;
    for (const FirstNumber& f : kFirstNumbers) {
        firstOptions.emplace_back(QString::fromLatin1(f.option),
                                  QStringLiteral("First %1 number (default %2).")
                                      .arg(QLatin1String(f.what))
                                      .arg(f.byDefault),
                                  QStringLiteral("n"), QString::number(f.byDefault));
        p.addOption(firstOptions.back());
    }
    // process() itself prints the help or a parse error and exits, so the code below sees only
    // well-formed options.
    p.process(app);

    QTextStream err(stderr);
    try {
        // Exactly one mode is required: setting both or neither makes the two tests equal and
        // fails.
        if (p.isSet(desktop) == p.isSet(serverDsn))
            throw std::runtime_error("Give either --desktop DIR or --server-dsn DSN");
        if (!p.isSet(name)) throw std::runtime_error("Give the data area name with --name");
        TSetupOptions options;
        options.dataDir = p.value(data);
        for (size_t i = 0; i < firstOptions.size(); ++i) {
            bool ok = false;
            // Each option has a default, so a value is always present. For example, --first-call
            // 500 stores 500 in firstCallNumber, while 0, -3 or abc stop the run.
            const qint64 n = p.value(firstOptions[i]).toLongLong(&ok);
            if (!ok || n < 1)
                throw std::runtime_error(QStringLiteral("--%1 takes a positive number")
                                             .arg(QLatin1String(kFirstNumbers[i].option))
                                             .toStdString());
            options.*kFirstNumbers[i].field = n;
        }
        // Progress lines go to stderr through the same stream as the final error or success
        // message.
        options.progress = [&](const QString& s) { err << s << Qt::endl; };
        const QString iniFile = p.isSet(ini) ? p.value(ini) : defaultIni;

        // Precedence is --generate-password, then --password-stdin, then a terminal prompt. With
        // neither flag and input that is not a terminal, the run stops instead of waiting on
        // input.
        if (p.isSet(generate)) {
            options.adminPassword = GeneratePassword();
        } else if (p.isSet(stdinPw)) {
            // Takes the first line of standard input; ReadLine(true) leaves the terminal settings
            // untouched.
            options.adminPassword = ReadLine(true);
        } else if (isatty(STDIN_FILENO)) {
            options.adminPassword = AskPassword();
        } else {
            throw std::runtime_error(
                "No administrator password: use --password-stdin or --generate-password");
        }
        // Catches an empty line from --password-stdin or an empty prompt answer before any area is
        // made.
        if (options.adminPassword.isEmpty())
            throw std::runtime_error("The administrator password must not be empty");

        if (p.isSet(desktop)) {
            if (!p.isSet(dsn)) throw std::runtime_error("Give the data source name with --dsn");
            // The brace order follows TDesktopArea: directory, dsn, name, iniFile.
            CreateDesktopDataArea({p.value(desktop), p.value(dsn), p.value(name), iniFile},
                                  options);
        } else {
            QString serverPassword;
            // The server login's password is asked for only when --user is given, input is a
            // terminal, and standard input is not used for the administrator password. Otherwise
            // it stays empty and the DSN must supply it.
            if (p.isSet(user) && isatty(STDIN_FILENO) && !p.isSet(stdinPw)) {
                std::fputs("Password of the server login (empty when the DSN holds it): ", stderr);
                serverPassword = ReadLine(false);
            }
            // --kind is upper-cased, so c1 is accepted as C1. The brace order follows TServerArea:
            // dsn, user, password, kind, name, iniFile.
            CreateServerDataArea({p.value(serverDsn), p.value(user), serverPassword,
                                  p.value(kind).toUpper(), p.value(name), iniFile},
                                 options);
        }
        err << "Data area '" << p.value(name) << "' is ready (" << iniFile << ")." << Qt::endl;
        // Only a generated password is printed, on stdout, and only after the area was made; a
        // failed run never shows it.
        if (p.isSet(generate)) {
            QTextStream out(stdout);
            out << "The administrator is ADMIN with the password: " << options.adminPassword
                << Qt::endl
                << "It is shown only now; change it after the first login." << Qt::endl;
        }
        return 0;
    } catch (const std::exception& e) {
        // Every std::exception, from the argument checks to the setup failures, ends here, and the
        // program returns 1.
        err << "quensetup: " << ExceptionMessage(e) << Qt::endl;
    }
    return 1;
}
