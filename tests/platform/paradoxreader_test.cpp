// Reading Paradox tables made by our own writer and, for the field types it
// does not make, written through pxlib here: values by type, NULLs next to
// zeroes, memos kept in the record, in a shared block and in a block of
// their own, the code page, and damaged tables and memo files refused with
// ETableRead instead of a crash.
#include "platform/dbf/paradoxreader.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/dbf/paradoxwriter.h"
#include "tests/platform/tablerows.h"

extern "C" {  // pxlib declares no C linkage
#include <paradox.h>
}

namespace {

constexpr int kHeaderSize = 0x800;     // what the writer makes for these small tables
constexpr qint64 kSharedBlock = 4096;  // the first memo block: memos of up to 2 KB
constexpr qint64 kSingleBlock = 8192;  // the long memo's own block

QByteArray Get(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Opens the table and asks every value of every record.
void ReadAll(const QString& path) {
    auto r = OpenParadoxTable(path);
    Rows(*r);
}

const QString kLongMemo = QString(5000, u'm') + QChar(0xE9);

class ParadoxReader : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) { return dir.filePath(name); }

    // Our writer's table: a memo in the record, one in the shared block,
    // one in its own block; a record of NULLs, one of zeroes.
    QString WriteCalls() {
        TParadoxWriter w;
        w.Create(Path("calls.db"), {{"Name", TWriterField::Text, 20},
                                    {"Qty", TWriterField::Long},
                                    {"Amount", TWriterField::Number, 12, 3},
                                    {"Opened", TWriterField::DateTime},
                                    {"Done", TWriterField::Logical},
                                    {"Note", TWriterField::Memo}});
        const QDateTime opened(QDate(2024, 3, 12), QTime(10, 15, 30));
        w.Append({u"Café crème"_qs, 42, 12.5, opened, true, "short memo"});
        w.Append({u"Ærøskøbing"_qs, -7, -0.001, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
                  false, u"Première ligne\r\nseconde ligne "_qs + QString(80, u'x')});
        w.Append({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        w.Append({"zero", 0, 0.0, QDateTime(QDate(1, 1, 1), QTime(0, 0)), false, ""});
        w.Append({"big", 2147483647, 1e20, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), true,
                  kLongMemo});
        w.Append({"last", 1, 1.5, QVariant(), QVariant(), QString(300, u'z')});  // shared block too
        w.Close();
        return Path("calls.db");
    }
};

TEST_F(ParadoxReader, ReadsOurOwnTablesValueByValue) {
    auto r = OpenParadoxTable(WriteCalls());
    ASSERT_EQ(r->FieldCount(), 6);
    EXPECT_EQ(r->RecordCount(), 6);
    QString letters;
    for (const TTableField& f : r->Fields()) letters += QChar::fromLatin1(f.type);
    EXPECT_EQ(letters, "AIN@LM");
    EXPECT_EQ(r->Fields()[0].name, "Name");
    EXPECT_EQ(r->Fields()[0].length, 20);
    const QStringList rows = Rows(*r);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], u"Café crème|42|12.5|2024-03-12 10:15:30|True|short memo"_qs);
    EXPECT_EQ(rows[1],
              u"Ærøskøbing|-7|-0.001|1999-12-31 23:59:59|False|Première ligne\r\nseconde "
              u"ligne "_qs +
                  QString(80, u'x'));
    EXPECT_EQ(rows[2], "NULL|NULL|NULL|NULL|NULL|NULL");
    // Zero is not NULL, although pxlib reads a NULL as zero.
    EXPECT_EQ(rows[3], "zero|0|0|0001-01-01 00:00:00|False|NULL");
    EXPECT_EQ(rows[4],
              "big|2147483647|100000000000000000000|9999-12-31 23:59:59|True|" + kLongMemo);
    EXPECT_EQ(rows[5], "last|1|1.5|NULL|NULL|" + QString(300, u'z'));
    EXPECT_FALSE(r->Next());
}

// The types our writer does not make, and a table in code page 850.
TEST_F(ParadoxReader, ReadsEveryOtherTypeWrittenThroughPxlib) {
    struct Field {
        const char* name;
        char type;
        int length;
        int decimals;
    } const fields[] = {
        {"S", pxfShort, 2, 0},      {"C", pxfCurrency, 8, 0},       {"D", pxfDate, 4, 0},
        {"T", pxfTime, 4, 0},       {"Id", pxfAutoInc, 4, 0},       {"Bcd", pxfBCD, 17, 2},
        {"Raw", pxfBytes, 3, 0},    {"Txt", pxfAlpha, 6, 0},        {"Bin", pxfBLOb, 15, 0},
        {"Pic", pxfGraphic, 15, 0}, {"Fmt", pxfFmtMemoBLOb, 15, 0},
    };
    const int n = int(std::size(fields));
    pxdoc_t* px = PX_new();
    auto* pxf = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * n, "fields"));
    std::vector<int> at;
    int size = 0;
    for (int i = 0; i < n; ++i) {
        pxf[i] = {PX_strdup(px, fields[i].name), fields[i].type, fields[i].length,
                  fields[i].decimals};
        at.push_back(size);
        size += fields[i].length;
    }
    FILE* db = fopen(QFile::encodeName(Path("other.db")).constData(), "w+b");
    FILE* mb = fopen(QFile::encodeName(Path("other.mb")).constData(), "w+b");
    ASSERT_TRUE(db && mb);
    ASSERT_EQ(PX_create_fp(px, pxf, n, db, pxfFileTypNonIndexDB), 0);
    pxblob_t* blob = PX_new_blob(px);
    ASSERT_EQ(PX_create_blob_fp(blob, mb), 0);
    px->px_blob = blob;
    const auto put = [&](const std::function<void(char*)>& fill) {
        QByteArray record(size, '\0');
        fill(record.data());
        ASSERT_GT(PX_put_record(px, record.data()), 0);
    };
    put([&](char* rec) {
        PX_put_data_short(px, rec + at[0], 2, -1234);
        PX_put_data_double(px, rec + at[1], 8, 19.99);
        PX_put_data_long(px, rec + at[2], 4, PX_GregorianToSdn(2024, 2, 29) - 1721425);
        PX_put_data_long(px, rec + at[3], 4, ((13 * 60 + 5) * 60 + 9) * 1000);
        PX_put_data_long(px, rec + at[4], 4, 7);
        PX_put_data_bcd(px, rec + at[5], 2, const_cast<char*>("-123.45"));
        PX_put_data_bytes(px, rec + at[6], 3, const_cast<char*>("\x01\x02\x03"));
        PX_put_data_alpha(px, rec + at[7], 6, const_cast<char*>("\x82t\x82"));  // "été" in 850
        PX_put_data_blob(px, rec + at[8], 15, const_cast<char*>("in rec"), 5);
        PX_put_data_blob(px, rec + at[9], 15, const_cast<char*>("GIF89"), 5);
        PX_put_data_blob(px, rec + at[10], 15, const_cast<char*>("{rtf"), 4);
    });
    put([&](char* rec) {
        PX_put_data_short(px, rec + at[0], 2, 0);
        PX_put_data_double(px, rec + at[1], 8, 0.0);
        PX_put_data_long(px, rec + at[3], 4, 0);  // midnight
        PX_put_data_long(px, rec + at[4], 4, 8);
        PX_put_data_bcd(px, rec + at[5], 2, const_cast<char*>("0.50"));
        QByteArray text = "binary memo kept in the memo file \x82";
        PX_put_data_blob(px, rec + at[8], 15, text.data(), int(text.size()));
    });
    put([](char*) {});  // all NULL
    PX_close(px);
    PX_delete(px);
    fclose(db);
    fclose(mb);
    // The table says its texts are in code page 850.
    QByteArray bytes = Get(Path("other.db"));
    bytes[0x6A] = char(850 & 0xFF);
    bytes[0x6B] = char(850 >> 8);
    Put(Path("other.db"), bytes);

    auto r = OpenParadoxTable(Path("other.db"));
    QString letters;
    for (const TTableField& f : r->Fields()) letters += QChar::fromLatin1(f.type);
    EXPECT_EQ(letters, "S$DT+#YABGF");
    EXPECT_EQ(r->Fields()[5].decimals, 2);
    EXPECT_EQ(Rows(*r),
              QStringList({u"-1234|19.99|2024-02-29|13:05:09||-123.45||été|in re||"_qs,
                           u"0|0|NULL|00:00:00||0.50|NULL|NULL|binary memo kept in the memo "
                           u"file é|NULL|NULL"_qs,
                           "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"}));
}

// The writer leaves out pxlib's header rewrite after every record and writes
// the header once at the end: the file is the one pxlib makes when it
// writes it after each record, over several data blocks.
TEST_F(ParadoxReader, WritesTheFilePxlibWritesRecordByRecord) {
    constexpr int kRecords = 3000;  // records of 24 bytes: 85 a block of 2 KB
    TParadoxWriter w;
    w.Create(Path("ours.db"), {{"Code", TWriterField::Text, 20}, {"Qty", TWriterField::Long}});
    for (int i = 0; i < kRecords; ++i)
        w.Append({QStringLiteral("code %1").arg(i), i % 7 ? QVariant(i) : QVariant()});
    w.Close();

    pxdoc_t* px = PX_new();
    auto* pxf = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * 2, "fields"));
    pxf[0] = {PX_strdup(px, "Code"), pxfAlpha, 20, 0};
    pxf[1] = {PX_strdup(px, "Qty"), pxfLong, 4, 0};
    FILE* db = fopen(QFile::encodeName(Path("pxlib.db")).constData(), "w+b");
    ASSERT_TRUE(db);
    ASSERT_EQ(PX_create_fp(px, pxf, 2, db, pxfFileTypNonIndexDB), 0);
    PX_set_tablename(px, "ours");
    for (int i = 0; i < kRecords; ++i) {
        QByteArray record(24, '\0');
        QByteArray code = QStringLiteral("code %1").arg(i).toLatin1();
        PX_put_data_alpha(px, record.data(), 20, code.data());
        if (i % 7) PX_put_data_long(px, record.data() + 20, 4, i);
        ASSERT_GT(PX_put_record(px, record.data()), 0);
    }
    PX_close(px);
    PX_delete(px);
    fclose(db);

    // The fixed head (sizes, counts of records and blocks, first and last
    // block) and the data blocks; further on pxlib stores its own memory
    // addresses, which differ from run to run.
    const QByteArray ours = Get(Path("ours.db"));
    const QByteArray theirs = Get(Path("pxlib.db"));
    EXPECT_GT(ours.size(), kHeaderSize + 30 * 2048);
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours.left(0x30) == theirs.left(0x30));
    EXPECT_TRUE(ours.mid(kHeaderSize) == theirs.mid(kHeaderSize));
    auto r = OpenParadoxTable(Path("ours.db"));
    EXPECT_EQ(r->RecordCount(), kRecords);
    const QStringList rows = Rows(*r);
    ASSERT_EQ(rows.size(), kRecords);
    EXPECT_EQ(rows.back(), QStringLiteral("code %1|%1").arg(kRecords - 1));
}

TEST_F(ParadoxReader, AnEmptyTableHasItsFieldsAndNoRecord) {
    TParadoxWriter w;
    w.Create(Path("empty.db"), {{"Code", TWriterField::Text, 10}, {"Note", TWriterField::Memo}});
    w.Close();
    auto r = OpenParadoxTable(Path("empty.db"));
    EXPECT_EQ(r->FieldCount(), 2);
    EXPECT_EQ(r->RecordCount(), 0);
    EXPECT_FALSE(r->Next());
}

// Texts are decoded with the code page the header names, 1252 when it names none.
TEST_F(ParadoxReader, DecodesTextsWithTheTablesCodePage) {
    TParadoxWriter w;
    w.Create(Path("page.db"), {{"Sign", TWriterField::Text, 4}, {"Note", TWriterField::Memo}});
    w.Append({u"\u203a"_qs, u"\u203a memo over ten bytes"_qs});  // byte 0x9B in code page 1252
    w.Close();
    const QByteArray written = Get(Path("page.db"));
    const struct {
        int codePage;
        QString sign;
    } cases[] = {{1252, u"\u203a"_qs}, {0, u"\u203a"_qs}, {850, u"\u00f8"_qs}, {437, u"\u00a2"_qs}};
    for (const auto& c : cases) {
        QByteArray bytes = written;
        bytes[0x6A] = char(c.codePage & 0xFF);
        bytes[0x6B] = char(c.codePage >> 8);
        Put(Path("page.db"), bytes);
        auto r = OpenParadoxTable(Path("page.db"));
        EXPECT_EQ(Rows(*r), QStringList(c.sign + "|" + c.sign + " memo over ten bytes"))
            << c.codePage;
    }
}

TEST_F(ParadoxReader, DamagedTablesAndMemoFilesAreRefused) {
    const QString good = WriteCalls();
    const QByteArray db = Get(good);
    const QByteArray mb = Get(Path("calls.mb"));
    ASSERT_EQ(db.size(), kHeaderSize + db.at(5) * 1024);  // one data block
    ASSERT_GT(mb.size(), kSingleBlock + 5000);
    const auto flip = [](qsizetype at, char mask) {
        return [at, mask](QByteArray b) {
            b[at] = char(b[at] ^ mask);
            return b;
        };
    };
    const auto cut = [](qsizetype length) {
        return [length](QByteArray b) { return b.left(length); };
    };
    const auto keep = [](QByteArray b) { return b; };
    struct Case {
        const char* what;
        std::function<QByteArray(QByteArray)> table, memo;
    } const cases[] = {
        {"empty table", cut(0), keep},
        {"table cut in the fixed header", cut(50), keep},
        {"table cut in the field list", cut(0x90), keep},
        {"table cut before its data block", cut(kHeaderSize - 1), keep},
        {"table cut in its data block", cut(kHeaderSize + 100), keep},
        {"table short of one byte", cut(db.size() - 1), keep},
        {"record size", flip(0x00, 0x01), keep},
        {"header size", flip(0x03, 0x40), keep},
        {"file type", flip(0x04, 0x01), keep},
        {"block size", flip(0x05, 0x1C), keep},
        {"number of records", flip(0x06, 0x01), keep},
        {"number of blocks", flip(0x0C, 0x02), keep},
        {"first block", flip(0x0E, 0x04), keep},
        {"number of fields", flip(0x21, 0x01), keep},
        {"password", flip(0x26, 0x11), keep},
        {"version", flip(0x39, 0x20), keep},
        {"field type", flip(0x78, 0x06), keep},
        {"field size", flip(0x79, 0x01), keep},
        {"block chained to itself", flip(kHeaderSize, 0x01), keep},
        {"block's bytes used", flip(kHeaderSize + 4, 0x01), keep},
        {"memo file cut in its header", keep, cut(100)},
        {"memo file cut in the long memo", keep, cut(mb.size() - 100)},
        {"memo file cut in the shared block", keep, cut(kSharedBlock + 400)},
        {"shared block's type", keep, flip(kSharedBlock, 0x06)},
        {"shared entry's paragraphs", keep, flip(kSharedBlock + 12 + 63 * 5 + 1, 0x02)},
        {"shared entry's first paragraph", keep, flip(kSharedBlock + 12 + 63 * 5, 0x10)},
        {"long memo's block type", keep, flip(kSingleBlock, 0x01)},
        {"long memo's size", keep, flip(kSingleBlock + 4, 0x10)},
    };
    for (const Case& c : cases) {
        Put(Path("bad.db"), c.table(db));
        Put(Path("bad.mb"), c.memo(mb));
        EXPECT_THROW(ReadAll(Path("bad.db")), ETableRead) << c.what;
    }
    // A memo pointer in the record leading out of the memo file.
    QByteArray pointed = db;
    const int noteAt = 20 + 4 + 8 + 8 + 1;     // the memo field in the record
    const int second = kHeaderSize + 6 + 61;   // the second record
    pointed[second + noteAt + 10 + 2] = 0x7F;  // block offset's third byte
    Put(Path("bad.db"), pointed);
    Put(Path("bad.mb"), mb);
    EXPECT_THROW(ReadAll(Path("bad.db")), ETableRead) << "memo pointer";
    // No memo file at all.
    QFile::remove(Path("bad.mb"));
    Put(Path("bad.db"), db);
    EXPECT_THROW(ReadAll(Path("bad.db")), ETableRead) << "memo file missing";
}

// Whatever byte is spoilt, the table reads or is refused: pxlib never gets
// to read past a buffer.
TEST_F(ParadoxReader, NoSpoiltByteCrashes) {
    const QByteArray db = Get(WriteCalls());
    const QByteArray mb = Get(Path("calls.mb"));
    int refused = 0;
    const auto tryRead = [&] {
        try {
            ReadAll(Path("bad.db"));
        } catch (const ETableRead&) {
            ++refused;
        }
    };
    Put(Path("bad.mb"), mb);
    // The header up to the end of its field names, the data block's head
    // and its records.
    const auto spoil = [&](qsizetype from, qsizetype to, std::initializer_list<char> masks) {
        for (qsizetype i = from; i < to; ++i) {
            for (char mask : masks) {
                QByteArray b = db;
                b[i] = char(b[i] ^ mask);
                Put(Path("bad.db"), b);
                tryRead();
            }
        }
    };
    spoil(0, 0x200, {char(0xFF), char(0x01), char(0x80)});
    spoil(kHeaderSize, kHeaderSize + 6 + 6 * 61, {char(0xFF)});
    Put(Path("bad.db"), db);
    for (qsizetype from : {qsizetype(0), kSharedBlock, kSingleBlock}) {
        for (qsizetype i = from; i < from + 400; ++i) {
            QByteArray b = mb;
            b[i] = char(b[i] ^ 0xFF);
            Put(Path("bad.mb"), b);
            tryRead();
        }
    }
    EXPECT_GT(refused, 100);
}

}  // namespace
