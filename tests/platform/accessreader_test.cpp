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
#include <QtEndian>

#include "tests/platform/tablerows.h"
#include "tests/support/jetwriter.h"

namespace {

const QString kMedium = QString(2000, u'y') + u"é"_qs;  // one long-value page
// The CR and LF inside this memo are why the mdb-export comparison below escapes them.
const QString kLong = u"line 1\r\nline 2 "_qs + QString(5000, u'z') + u"ł"_qs;  // a chain of them

// One table with a column of each Jet type the reader maps; the rows mix positive and negative
// numbers, a date with and without a time, accented and non-Latin texts, NULLs, and empty strings.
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
             {"NULLS", QVariant(), 0, 0.0, QVariant(), true, QVariant()},
             {"EMPTY", "", 1, 1.0, QDate(1999, 12, 31), false, ""}}};
}

// What our reader is expected to give through Rows: fields joined by |, NULL for a null value, a
// date alone when its time is midnight, and True or False for booleans.
const QStringList kClientRows = {
    "ACME|Acme Ltd|3|1234.5|2024-03-12|True|short note",
    u"REN|René Müller|-7|-0.25|2001-02-03 10:15:30|False|"_qs + kMedium,
    u"ZL|Żółć €|NULL|NULL|NULL|False|"_qs + kLong,
    "NULLS|NULL|0|0|NULL|True|NULL",
    "EMPTY||1|1|1999-12-31|False|",  // empty, not NULL
};

class AccessReader : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TJetLayout layout;
    // The layout is reset first, so JetDatabase fills it with the page numbers of this file only;
    // the damage test reads them to find its offsets.
    QString Write(const QList<TJetTable>& tables, const QString& name = "clients.mdb") {
        const QString path = dir.filePath(name);
        layout = {};
        Put(path, JetDatabase(tables, &layout));
        return path;
    }
};

TEST_F(AccessReader, MdbExportAndOurReaderSeeTheSameValues) {
    const QString path = Write({Clients()});
    // mdb-export is an outside program; the test fails if it is missing, does not finish within 30
    // seconds, or exits with an error.
    QProcess p;
    p.start("mdb-export", {"-H", "-Q", "-d", "|", "-e", "-0", "NULL", "-B", "-D", "%Y-%m-%d", "-T",
                           "%Y-%m-%d %H:%M:%S", path, "Clients"});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // mdb-export writes the line breaks inside a value as backslash escapes, so its lines can be
    // split on newline below.
    QString escapedLong = kLong;
    escapedLong.replace("\r", "\\r").replace("\n", "\\n");
    // Compared with kClientRows, mdb-export always prints a time after a date, prints booleans in
    // capitals and shows empty texts as NULL.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList({"ACME|Acme Ltd|3|1234.5|2024-03-12 00:00:00|TRUE|short note",
                           u"REN|René Müller|-7|-0.25|2001-02-03 10:15:30|FALSE|"_qs + kMedium,
                           u"ZL|Żółć €|NULL|NULL|NULL|FALSE|"_qs + escapedLong,
                           "NULLS|NULL|0|0|NULL|TRUE|NULL",
                           // mdb-export shows empty texts as NULL; our reader tells them apart
                           "EMPTY|NULL|1|1|1999-12-31 00:00:00|FALSE|NULL"}));

    // Asking for "clients" opens the table named "Clients".
    auto reader = OpenAccessTable(path, "clients");  // names in any case
    ASSERT_EQ(reader->FieldCount(), 7);
    EXPECT_EQ(reader->RecordCount(), 5);
    const QList<TTableField> f = reader->Fields();
    EXPECT_EQ(f[0].name, "Code");
    EXPECT_EQ(f[0].type, 'C');
    EXPECT_EQ(f[0].length, 10);
    // Columns 2 to 6 are Long, Double, DateTime, Bool and Memo, expected as I, B, T, L and M; the
    // Text column is C with its length of 10.
    EXPECT_EQ(QByteArray() + f[2].type + f[3].type + f[4].type + f[5].type + f[6].type, "IBTLM");
    EXPECT_EQ(Rows(*reader), kClientRows);
}

TEST_F(AccessReader, ListsUserTablesAndOpensThemByName) {
    // A second table with one column and no rows, so an empty table is both listed and read.
    const QString path = Write({Clients(), {"Empty", {{"Id", jet::kLong}}, {}}});
    EXPECT_EQ(ListAccessTables(path), QStringList({"Clients", "Empty"}));  // not MSysObjects
    auto empty = OpenAccessTable(path, "Empty");
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_FALSE(empty->Next());
    // A system table is refused just like a missing one, and the message starts with the file name
    // alone, not its path.
    for (const QString table : {"Missing", "MSysObjects"}) {
        try {
            OpenAccessTable(path, table);
            ADD_FAILURE() << table.toStdString() << " was opened";
        } catch (const ETableRead& e) {
            EXPECT_EQ(e.Message(), "clients.mdb: there is no table " + table);
        }
    }
    EXPECT_THROW(ListAccessTables(dir.filePath("none.mdb")), ETableRead);
}

// Each damaged copy is written over the same file name, then listed, opened and read to the end;
// whichever step throws, its message must start with that file name.
TEST_F(AccessReader, DamagedFilesRaiseTableReadErrors) {
    const QString good = Write({Clients()});
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const int page = jet::kJet4PageSize;
    // Layout entries are page numbers; a byte offset is page number times page size.
    const int def = layout.definitions[0], data = layout.dataPages[0];
    // The first long-value page holds the medium memo, the last one the
    // first piece of the long memo's chain, which starts with the next link.
    const int lval = layout.longValuePages.front(), chain = layout.longValuePages.back();
    // A 16-bit little-endian value read from the chain's first page gives the position of the data
    // that the last case damages, one byte past it.
    const int link = qFromLittleEndian<quint16>(bytes.constData() + chain * page + 14);
    // Returns a copy with one byte inverted, leaving the good bytes for the next cases.
    const auto flip = [&](qsizetype at) {
        QByteArray b = bytes;
        b[at] = char(b.at(at) ^ 0xFF);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"a text file", QByteArray("Code,Name\r\nACME,Acme\r\n").repeated(400).left(2 * page)},
        {"cut by a byte", bytes.left(bytes.size() - 1)},
        {"cut in the database page", bytes.left(100)},
        {"cut before the catalogue", bytes.left(2 * page)},
        {"cut after the table's definition", bytes.left((def + 1) * page)},
        {"cut before the data page", bytes.left(data * page)},
        {"signature", flip(jet::kSignatureOffset + 2)},
        {"version", flip(jet::kVersionOffset)},
        {"catalogue definition type", flip(2 * page)},
        {"catalogue column count", flip(2 * page + 45)},
        {"catalogue usage map", flip(2 * page + 56)},
        {"catalogue data type", flip(layout.catalogueData * page)},
        {"catalogue row count", flip(layout.catalogueData * page + 12)},
        {"catalogue row offset", flip(layout.catalogueData * page + 15)},
        {"table definition type", flip(def * page)},
        {"table column count", flip(def * page + 45)},
        {"table row count", flip(def * page + 16)},
        {"table usage map", flip(def * page + 56)},
        {"table column type", flip(def * page + 63 + 25 * 6)},
        {"data page type", flip(data * page)},
        {"data page owner", flip(data * page + 4)},
        {"data page row count", flip(data * page + 12)},
        {"data page row offset", flip(data * page + 15)},
        {"long value page row offset", flip(lval * page + 15)},
        {"long value chain link", flip(chain * page + link + 1)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath("damaged.mdb");
        Put(path, c.bytes);
        // If every step succeeds, "read" stays and fails the prefix check below.
        QString outcome = "read";
        try {
            ListAccessTables(path);
            auto r = OpenAccessTable(path, "Clients");
            Rows(*r);
        } catch (const ETableRead& e) {
            outcome = e.Message();
        }
        EXPECT_TRUE(outcome.startsWith("damaged.mdb: ")) << c.what << ": " << outcome.toStdString();
    }
}

TEST(JetValues, TextsDatesAndPageSizes) {
    struct Text {
        QByteArray bytes;
        QString want;
    } texts[] = {
        {QByteArray("A\0\xe9\0\xac\x20", 6), u"Aé€"_qs},  // UCS-2
        {QByteArray("\xff\xfe"
                    "Ab\xe9",
                    5),
         u"Abé"_qs},  // compressed
        {QByteArray("\xff\xfe"
                    "a\0\xac\x20\0b",
                    8),
         u"a€b"_qs},  // a two-byte run
        {QByteArray("\xff\xfe"
                    "a\0\xac",
                    5),
         "a"},  // cut in a character
    };
    // The FF FE cases are the compressed form; in the last one the text is cut inside a character,
    // and only what came before it is kept.
    for (const Text& t : texts)
        EXPECT_EQ(jet::DecodeText(t.bytes), t.want) << t.bytes.toHex().data();

    // Day 0 is 1899-12-30 and the fraction is the time of day: 45363.5 is noon, and -1.25 is one
    // day back and then 0.25 of a day, six hours, forward, giving 06:00 on 1899-12-29.
    struct Date {
        double days;
        QString want;
    } dates[] = {
        {45363.0, "2024-03-12"},        {45363.5, "2024-03-12 12:00:00"}, {0.0, "1899-12-30"},
        {-1.25, "1899-12-29 06:00:00"}, {45363.9999999, "2024-03-13"},  // rounds to the next
                                                                        // midnight
    };
    for (const Date& d : dates) EXPECT_EQ(jet::DateText(d.days), d.want) << d.days;

    // Builds only the first 0x20 bytes of a file: a signature and a version byte at their offsets.
    const auto head = [](const char* signature, char version) {
        QByteArray b(0x20, '\0');
        b[1] = 1;
        memcpy(b.data() + jet::kSignatureOffset, signature, 15);
        b[jet::kVersionOffset] = version;
        return b;
    };
    QString why;
    // The Jet signature gives 2048-byte pages with version 0 and 4096-byte pages with version 1;
    // the other signature gives 4096 with version 3.
    EXPECT_EQ(jet::PageSize(head(jet::kJetSignature, 0), &why), 2048);
    EXPECT_EQ(jet::PageSize(head(jet::kJetSignature, 1), &why), 4096);
    EXPECT_EQ(jet::PageSize(head(jet::kAceSignature, 3), &why), 4096);
    // An unknown pair yields 0, and the reason is written to why.
    EXPECT_EQ(jet::PageSize(head(jet::kAceSignature, 1), &why), 0);
    EXPECT_EQ(why, "unknown Access file version 1");
}

}  // namespace
