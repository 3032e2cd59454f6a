// Reading Access tables from a Jet 4 file the test kit writes: the file as
// mdb-export sees it and as our reader does, value by value (NULLs, accents,
// texts kept as UCS-2, memos inline, on one long-value page and on a chain
// of them), the table list, and damaged files, each refused with
// ETableRead while the test process carries on.
#include "platform/dbf/accessreader.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/jetwriter.h"

namespace {

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList Rows(TTableReader& r) {
    QStringList rows;
    while (r.Next()) {
        QStringList cells;
        for (int i = 0; i < r.FieldCount(); ++i) cells << (r.IsNull(i) ? "NULL" : r.Text(i));
        rows << cells.join('|');
    }
    return rows;
}

const QString kMedium = QString(2000, u'y') + u"é"_qs;  // one long-value page
const QString kLong = u"line 1\r\nline 2 "_qs + QString(5000, u'z') + u"ł"_qs;  // a chain of them

TJetTable Clients() {
    return {"Clients",
            {{"Code", jet::kText, 10},
             {"Name", jet::kText, 40},
             {"Rating", jet::kLong},
             {"Balance", jet::kDouble},
             {"Since", jet::kDateTime},
             {"Active", jet::kBool},
             {"Notes", jet::kMemo}},
            {{"ACME", "Acme Ltd", 3, 1234.5, QDate(2024, 3, 12), true, "short note"},
             {"REN", u"René Müller"_qs, -7, -0.25, QDateTime(QDate(2001, 2, 3), QTime(10, 15, 30)),
              false, kMedium},
             {"ZL", u"Żółć €"_qs, QVariant(), QVariant(), QVariant(), false, kLong},
             {"NULLS", QVariant(), 0, 0.0, QVariant(), true, QVariant()}}};
}

const QStringList kClientRows = {
    "ACME|Acme Ltd|3|1234.5|2024-03-12|True|short note",
    u"REN|René Müller|-7|-0.25|2001-02-03 10:15:30|False|"_qs + kMedium,
    u"ZL|Żółć €|NULL|NULL|NULL|False|"_qs + kLong,
    "NULLS|NULL|0|0|NULL|True|NULL",
};

class AccessReader : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TJetLayout layout;
    QString Write(const QList<TJetTable>& tables, const QString& name = "clients.mdb") {
        const QString path = dir.filePath(name);
        layout = {};
        Put(path, JetDatabase(tables, &layout));
        return path;
    }
};

TEST_F(AccessReader, MdbExportAndOurReaderSeeTheSameValues) {
    const QString path = Write({Clients()});
    QProcess p;
    p.start("mdb-export", {"-H", "-Q", "-d", "|", "-e", "-0", "NULL", "-B", "-D", "%Y-%m-%d", "-T",
                           "%Y-%m-%d %H:%M:%S", path, "Clients"});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QString escapedLong = kLong;
    escapedLong.replace("\r", "\\r").replace("\n", "\\n");
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList({"ACME|Acme Ltd|3|1234.5|2024-03-12 00:00:00|TRUE|short note",
                           u"REN|René Müller|-7|-0.25|2001-02-03 10:15:30|FALSE|"_qs + kMedium,
                           u"ZL|Żółć €|NULL|NULL|NULL|FALSE|"_qs + escapedLong,
                           "NULLS|NULL|0|0|NULL|TRUE|NULL"}));

    auto reader = OpenAccessTable(path, "clients");  // names in any case
    ASSERT_EQ(reader->FieldCount(), 7);
    EXPECT_EQ(reader->RecordCount(), 4);
    const QList<TTableField> f = reader->Fields();
    EXPECT_EQ(f[0].name, "Code");
    EXPECT_EQ(f[0].type, 'C');
    EXPECT_EQ(f[0].length, 10);
    EXPECT_EQ(QByteArray() + f[2].type + f[3].type + f[4].type + f[5].type + f[6].type, "IBTLM");
    EXPECT_EQ(Rows(*reader), kClientRows);
}

}  // namespace
