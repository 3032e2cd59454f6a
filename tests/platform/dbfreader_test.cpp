// Reading dBase and FoxPro tables that the test writes byte by byte: every
// field type, memos in .DBT and .FPT files, deleted records, NULLs, the
// code page, and damaged files refused without reading past their end.
#include "platform/dbf/dbfreader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "tests/platform/tablerows.h"

using namespace dbf;

namespace {

// A table of the given fields and records (each the record's bytes after
// its deletion flag), the flag '*' when a record starts with '*'.
QByteArray Table(TDbfHeader h, const QList<QByteArray>& records) {
    h.recordCount = uint32_t(records.size());
    QByteArray out = BuildHeader(h);
    for (QByteArray r : records) {
        if (!r.startsWith('*')) r.prepend(' ');
        EXPECT_EQ(r.size(), h.recordLength);
        out += r;
    }
    return out + kEndOfFile;
}

QByteArray Pad(const QByteArray& s, int n) { return s.leftJustified(n, ' ', true); }
QByteArray LE32(uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
QByteArray BE32(uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

class DbfReader : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) { return dir.filePath(name); }

    // dBase III with a .DBT memo: one long memo over two blocks, a deleted
    // record, Windows-1252 text.
    QString WriteDBase3() {
        TDbfHeader h;
        h.version = kDBase3Memo;
        h.year = 2024, h.month = 3, h.day = 12;
        h.codePage = 0x03;
        h.fields = {{"NAME", 'C', 10}, {"QTY", 'N', 5}, {"PRICE", 'N', 8, 2},
                    {"BORN", 'D', 8},  {"OK", 'L', 1},  {"NOTES", 'M', 10}};
        const QByteArray longMemo(700, 'x');
        QByteArray dbt(512, '\0');
        dbt += QByteArray("caf\xe9\r\nline two") + kEndOfFile + kEndOfFile;
        dbt = dbt.leftJustified(1024, '\0');
        dbt += longMemo + kEndOfFile + kEndOfFile;
        Put(Path("clients.dbt"), dbt);
        Put(Path("clients.dbf"),
            Table(h,
                  {Pad("Ren\xe9", 10) + "   -3" + "   12.50" + "20240312" + "T" +
                       Pad("         1", 10),
                   "*" + Pad("gone", 10) + "    1" + "    1.00" + "20200101" + "F" + Pad("", 10),
                   Pad("Bo", 10) + "     " + "        " + "        " + "?" + Pad("         2", 10),
                   Pad("", 10) + "   42" + "    0.25" + "19991231" + "n" + "         0"}));
        return Path("clients.dbf");
    }
};

TEST_F(DbfReader, DBase3WithMemosAndCodePage) {
    TDbfReader r(WriteDBase3());
    ASSERT_EQ(r.FieldCount(), 6);
    EXPECT_EQ(r.Fields()[2].name, "PRICE");
    EXPECT_EQ(r.Fields()[2].decimals, 2);
    EXPECT_EQ(r.RecordCount(), 4);
    const QStringList rows = Rows(r);
    ASSERT_EQ(rows.size(), 3);  // the deleted record is skipped
    EXPECT_EQ(rows[0], u"René|-3|12.50|2024-03-12|True|café\r\nline two"_qs);
    EXPECT_EQ(rows[1], "Bo|NULL|NULL|NULL|NULL|" + QString(700, u'x'));
    EXPECT_EQ(rows[2], "|42|0.25|1999-12-31|False|NULL");
}

TEST_F(DbfReader, VisualFoxProTypesNullsAndFptMemos) {
    TDbfHeader h;
    h.version = kVisualFoxPro;
    h.tableFlags = 0x02;
    h.codePage = 0x03;
    h.fields = {{"ID", 'I', 4},        {"AMOUNT", 'B', 8, 2}, {"PRICE", 'Y', 8, 4},
                {"STAMP", 'T', 8},     {"NOTE", 'M', 4},      {"NICK", 'C', 6, 0, 0, 0x02},
                {"_NullFlags", '0', 1}};
    // .FPT: header with a block size of 64, memo in block 8 (offset 512).
    QByteArray fpt = BE32(9) + QByteArray(3, '\0') + QByteArray(1, char(64));
    fpt = fpt.leftJustified(512, '\0');
    fpt += BE32(1) + BE32(5) + "m\xe9mo!";
    Put(Path("orders.fpt"), fpt);
    double amount = -1234.5;
    qint64 price = 123456;  // 12.3456
    const QByteArray a(reinterpret_cast<const char*>(&amount), 8);
    const QByteArray p(reinterpret_cast<const char*>(&price), 8);
    const uint32_t jd = uint32_t(QDate(2024, 3, 12).toJulianDay());
    const uint32_t ms = (10 * 3600 + 15 * 60 + 30) * 1000;
    Put(Path("orders.dbf"),
        Table(h, {LE32(uint32_t(-7)) + a + p + LE32(jd) + LE32(ms) + LE32(8) + "Bob   " + '\0',
                  LE32(8) + a + p + LE32(0) + LE32(0) + LE32(0) + "      " + '\1'}));
    TDbfReader r(Path("orders.dbf"));
    ASSERT_EQ(r.FieldCount(), 6);  // the null bits are not a field
    EXPECT_EQ(Rows(r), QStringList({u"-7|-1234.5|12.3456|2024-03-12 10:15:30|mémo!|Bob"_qs,
                                    "8|-1234.5|12.3456|NULL|NULL|NULL"}));
}

// A binary field narrower than its value would have its reading run past the
// record: the header is refused instead.
TEST_F(DbfReader, BinaryFieldsNarrowerThanTheirValuesAreRefused) {
    const struct {
        char type;
        int width;
    } cases[] = {{'I', 4}, {'B', 8}, {'Y', 8}, {'T', 8}};
    for (const auto& c : cases) {
        for (const int length : {c.width - 1, c.width}) {
            SCOPED_TRACE(std::string(1, c.type) + " of " + std::to_string(length));
            TDbfHeader h;
            h.version = kVisualFoxPro;
            h.fields = {{"V", c.type, length}, {"NAME", 'C', 4}};
            Put(Path("narrow.dbf"), Table(h, {QByteArray(length, '\1') + "Ann "}));
            if (length < c.width) {
                EXPECT_THROW(TDbfReader{Path("narrow.dbf")}, ETableRead);
                continue;
            }
            TDbfReader r(Path("narrow.dbf"));
            ASSERT_TRUE(r.Next());
            r.Text(0);
            EXPECT_EQ(r.Text(1), "Ann");
        }
    }
}

TEST_F(DbfReader, DamagedFilesAreRefused) {
    const QString good = WriteDBase3();
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    struct Case {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"cut short", [](QByteArray b) { return b.left(b.size() - 40); }},
        {"cut in the header", [](QByteArray b) { return b.left(50); }},
        {"empty", [](QByteArray) { return QByteArray(); }},
        {"record count flipped",
         [](QByteArray b) {
             b[7] = char(b[7] ^ 0x40);
             return b;
         }},
        {"header length flipped",
         [](QByteArray b) {
             b[9] = char(b[9] ^ 0x10);
             return b;
         }},
        {"record length flipped",
         [](QByteArray b) {
             b[10] = char(b[10] ^ 0x01);
             return b;
         }},
        {"field length flipped",
         [](QByteArray b) {
             b[32 + 16] = char(b[32 + 16] ^ 0x20);
             return b;
         }},
        {"version flipped",
         [](QByteArray b) {
             b[0] = char(0x55);
             return b;
         }},
    };
    for (const auto& c : cases) {
        Put(Path("bad.dbf"), c.damage(bytes));
        Put(Path("bad.dbt"), QByteArray(512, '\0'));
        EXPECT_THROW(TDbfReader{Path("bad.dbf")}, ETableRead) << c.what;
    }
    // A memo pointing past its file, or running past it, is refused when read.
    Put(Path("bad.dbf"), bytes);
    Put(Path("bad.dbt"), QByteArray(400, '\0'));
    {
        TDbfReader past(Path("bad.dbf"));
        ASSERT_TRUE(past.Next());
        EXPECT_THROW(past.Text(5), ETableRead);
    }
    Put(Path("bad.dbf"), bytes);
    Put(Path("bad.dbt"), QByteArray(600, '\0'));
    TDbfReader r(Path("bad.dbf"));
    ASSERT_TRUE(r.Next());
    EXPECT_THROW(r.Text(5), ETableRead);
    // A missing memo file too.
    QFile::remove(Path("bad.dbt"));
    EXPECT_THROW(TDbfReader{Path("bad.dbf")}, ETableRead);
}

// A memo's block number must point into the memo file: a huge one (which
// times the block size wraps round to the file's header) or one that is no
// number is a damaged record, refused when read.
TEST_F(DbfReader, MemoBlockNumbersOutOfRangeAreRefused) {
    TDbfHeader h;
    h.version = kDBase3Memo;
    h.fields = {{"NOTES", 'M', 20}};
    for (const QByteArray& block :
         {QByteArray("36028797018963968"), QByteArray("99999999999999999999"), QByteArray("1x")}) {
        Put(Path("big.dbt"), QByteArray(512, 'H') + "text" + kEndOfFile);
        Put(Path("big.dbf"), Table(h, {block.rightJustified(20, ' ')}));
        TDbfReader r(Path("big.dbf"));
        ASSERT_TRUE(r.Next());
        EXPECT_THROW(r.Text(0), ETableRead) << block.constData();
    }
}

}  // namespace
