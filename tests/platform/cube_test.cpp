// The analysis cube over real calls on both kinds: every cell and total of
// its slices against the database's own counts, the cube file written and
// read back, a layout applied to other data, and damaged files refused
// with the cube left as it was.
#include "platform/cube/cube.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QtEndian>

#include "framework/calls/callcube.h"
#include "platform/cube/cubefile.h"
#include "platform/cube/widgets/pivotview.h"
#include "platform/odbc/selectvalue.h"
#include "tests/platform/cube_calls.h"
#include "tests/support/dataarea.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"

namespace {

// EXPECT rather than ASSERT because ASSERT_* can only return from a void function; if the open
// fails the test goes on and gets empty bytes.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The ASSERT returns only from this helper. Truncate makes each write replace the whole earlier
// content, which matters because bad.cub is rewritten for every case with bytes of a different
// length.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Rows `a`, columns `b`, nothing else on an axis.
void LayOut(TCube& cube, const QString& a, const QString& b) {
    // Each field is rebuilt from its name alone, so every other member takes TCubeField's defaults
    // and nothing is left over from an earlier layout or ranking.
    for (int i = 0; i < cube.FieldCount(); ++i) cube.Field(i) = TCubeField{cube.Field(i).Name};
    cube.SetOrientation(cube.FieldIndex(a), kRowAxis);
    cube.SetOrientation(cube.FieldIndex(b), kColumnAxis);
}

void ExpectSameSlices(const TCubeSlice& x, const TCubeSlice& y) {
    EXPECT_EQ(x.rows, y.rows);
    EXPECT_EQ(x.columns, y.columns);
    EXPECT_EQ(x.cells, y.cells);
    EXPECT_EQ(x.rowTotals, y.rowTotals);
    EXPECT_EQ(x.columnTotals, y.columnTotals);
    EXPECT_EQ(x.total, y.total);
}

// The count is asserted first so the loop's indexing of y stays in range. Fields are compared by
// position, so both cubes must list them in the same order.
void ExpectSameFields(const TCube& x, const TCube& y) {
    ASSERT_EQ(x.FieldCount(), y.FieldCount());
    for (int i = 0; i < x.FieldCount(); ++i) {
        SCOPED_TRACE(x.Field(i).Name.toStdString());
        EXPECT_EQ(x.Field(i).Name, y.Field(i).Name);
        EXPECT_EQ(x.Field(i).Orientation, y.Field(i).Orientation);
        EXPECT_EQ(x.Field(i).Position, y.Field(i).Position);
        EXPECT_EQ(x.Field(i).Collapsed, y.Field(i).Collapsed);
        EXPECT_EQ(x.Field(i).RankType, y.Field(i).RankType);
        EXPECT_EQ(x.Field(i).SecondRank, y.Field(i).SecondRank);
    }
}

// Each test gets a fresh data area for its backend, a connection to it and the seeded calls: 60
// generated plus the two odd ones, so call numbers run from 1 to 62.
class CubeTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        SeedCubeCalls(*db_);
    }

    THdbc& Db() { return *db_; }
    QString FilePath(const QString& name) const { return QDir(area_->Dir()).filePath(name); }

    // Each call builds a new cube from the database as it stands at that moment.
    std::unique_ptr<TCube> BuiltCube() {
        auto cube = std::make_unique<TCube>(Db());
        cube->RecordSource = CallCubeRecordSource();
        cube->Refresh();
        return cube;
    }

    // Members are destroyed in reverse order, so db_ closes its connection before area_ goes away.
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(CubeTest, EveryCellAndTotalOfTheSlicesMatchesTheDatabase) {
    auto cube = BuiltCube();
    const QStringList names = {"stat",     "surname",  "clname",  "depname", "sname",
                               "descmajr", "descminr", "analy_1", "analy_2", "analy_3"};
    // The ten fields come in this order; their names are compared lower-cased here.
    ASSERT_EQ(cube->FieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(cube->Field(i).Name.toLower(), names[i]);

    // Each call once: the shared department and contact codes do not
    // double any call.
    const qint64 calls = SelectValue(Db(), "select count(*) from qxcalls").toLongLong();
    // 60 generated calls plus the call without references and the call with dangling references.
    EXPECT_EQ(calls, 62);
    // ACME and BETA share department code IT and contact code BOB. A join on those codes that
    // ignored the client would count some calls twice and break this equality.
    EXPECT_EQ(cube->Total(), calls);

    // The default layout.
    SetCallCubeLayout(*cube);
    ASSERT_EQ(cube->RowFieldCount(), 1);
    EXPECT_EQ(cube->RowField(0).Name, "clname");
    ASSERT_EQ(cube->ColumnFieldCount(), 1);
    EXPECT_EQ(cube->ColumnField(0).Name, "stat");

    // The last pair, department by contact, goes through both shared codes.
    const struct {
        const char* rows;
        const char* columns;
    } slices[] = {
        {"clname", "stat"}, {"analy_1", "analy_2"}, {"sname", "descmajr"}, {"depname", "surname"}};
    for (const auto& pair : slices) {
        SCOPED_TRACE(std::string(pair.rows) + " x " + pair.columns);
        LayOut(*cube, pair.rows, pair.columns);
        const QMap<QStringList, qint64> expected = CountByDatabase(Db(), pair.rows, pair.columns);
        const TCubeSlice s = cube->Slice();
        // Totals are summed from the database pairs. For example, the ACME row total of clname by
        // stat is the sum of the ACME|C and ACME|O counts.
        QMap<QString, qint64> rowTotals, columnTotals;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            rowTotals[it.key()[0]] += it.value();
            columnTotals[it.key()[1]] += it.value();
        }
        // Equal sizes mean the cube has no extra or missing member, including the "" member for
        // calls whose lookups find nothing.
        ASSERT_EQ(s.rows.size(), rowTotals.size());
        ASSERT_EQ(s.columns.size(), columnTotals.size());
        for (qsizetype r = 0; r < s.rows.size(); ++r) {
            // There is one field per axis, so each member list holds a single level, [0].
            EXPECT_EQ(s.rowTotals[size_t(r)], rowTotals.value(s.rows[r][0]))
                << s.rows[r][0].toStdString();
            for (qsizetype c = 0; c < s.columns.size(); ++c) {
                const QStringList key = {s.rows[r][0], s.columns[c][0]};
                // A cell absent from the database counts reads as 0 through value(), so an empty
                // cell must hold 0 in the slice as well as through Cell with member lists.
                EXPECT_EQ(s.At(r, c), expected.value(key)) << key.join('|').toStdString();
                EXPECT_EQ(cube->Cell({key[0]}, {key[1]}), expected.value(key));
            }
        }
        for (qsizetype c = 0; c < s.columns.size(); ++c)
            EXPECT_EQ(s.columnTotals[size_t(c)], columnTotals.value(s.columns[c][0]));
        EXPECT_EQ(s.total, calls);
        // Empty member lists on both axes address the grand total.
        EXPECT_EQ(cube->Cell({}, {}), calls);
    }

    // Years, months and weeks in the order of numbers; "" first.
    EXPECT_EQ(cube->Members(cube->FieldIndex("analy_1")), QStringList({"", "2023", "2024"}));
    // Sorting as text would put "10", "11" and "12" before "2". Numeric order puts "1", "2", "3"
    // after "", and "12" last.
    const QStringList months = cube->Members(cube->FieldIndex("analy_2"));
    EXPECT_EQ(months.mid(0, 4), QStringList({"", "1", "2", "3"}));
    EXPECT_EQ(months.last(), "12");
    // The call without references is there with empty descriptions.
    EXPECT_EQ(cube->Members(cube->FieldIndex("clname")).first(), "");
}

TEST_P(CubeTest, SavedCubeReadsBackAndALayoutFileLaysOutOtherData) {
    auto cube = BuiltCube();
    // Rows are descmajr and then sname, since SetOrientation appends sname as a second row field.
    // The column is analy_1.
    LayOut(*cube, "descmajr", "analy_1");
    cube->SetOrientation(cube->FieldIndex("sname"), kRowAxis);
    cube->RowField(0).Collapsed = true;
    cube->RowField(0).RankType = kRankDescending;
    cube->ColumnField(0).RankType = kRankAscending;
    cube->ColumnField(0).SecondRank = 3;

    // Collapsed to its top level: sname is not shown; ranked by totals.
    const TCubeSlice slice = cube->Slice();
    // Hardware, Software, and "" for call 61, which has no type, and call 62, whose type XX is not
    // in qxptmajr. Because descmajr is collapsed, each row holds one level.
    ASSERT_EQ(slice.rows.size(), 3);
    EXPECT_EQ(slice.rows[0].size(), 1);
    for (size_t r = 1; r < slice.rowTotals.size(); ++r)
        EXPECT_GE(slice.rowTotals[r - 1], slice.rowTotals[r]);
    for (size_t c = 1; c < slice.columnTotals.size(); ++c)
        EXPECT_LE(slice.columnTotals[c - 1], slice.columnTotals[c]);

    const QString data = FilePath("quenolap.cub");
    // The second argument is 1 here and 0 for the layout below. The file written with 0 must be
    // smaller and holds the layout alone.
    cube->SaveToFile(data, 1);
    TCube fresh(Db());
    // fresh is never refreshed: its fields, data, record source and build time all come from the
    // file.
    fresh.LoadFromFile(data);
    ExpectSameFields(*cube, fresh);
    ExpectSameSlices(fresh.Slice(), slice);
    EXPECT_EQ(fresh.Data().recordSource, CallCubeRecordSource());
    EXPECT_EQ(fresh.BuiltAt(), cube->BuiltAt());
    // Both cubes are expanded to compare the sname level too. Collapsing cube again afterwards
    // puts the collapsed state into the layout file saved next.
    cube->RowField(0).Collapsed = false;
    fresh.RowField(0).Collapsed = false;
    ExpectSameSlices(fresh.Slice(), cube->Slice());
    cube->RowField(0).Collapsed = true;

    // The layout alone, applied to a cube of other data whose fields come
    // in another order and lack some of these.
    const QString layout = FilePath("layout.cub");
    cube->SaveToFile(layout, 0);
    EXPECT_LT(QFileInfo(layout).size(), QFileInfo(data).size());
    TCube other(Db());
    // This source holds only open calls, lists its fields in another order, lacks most of the call
    // cube's fields and adds prio.
    other.RecordSource =
        "select c.callnumber, c.analy_1, u.sname, m.descmajr, c.priority prio from qxcalls c "
        "left join qxusers u on u.code = c.currasgn "
        "left join qxptmajr m on m.code = c.typemajr where c.stat = 'O'";
    other.Refresh();
    const qint64 open = other.Total();
    // prio is put across before loading, to show that a field missing from the layout is left
    // where it was.
    other.SetOrientation(other.FieldIndex("prio"), kColumnAxis);
    other.LoadFromFile(layout);
    // Loading a layout leaves the figures untouched.
    EXPECT_EQ(other.Total(), open);
    for (const char* name : {"analy_1", "sname", "descmajr"}) {
        SCOPED_TRACE(name);
        const TCubeField& mine = other.Field(other.FieldIndex(name));
        const TCubeField& theirs = cube->Field(cube->FieldIndex(name));
        EXPECT_EQ(mine.Orientation, theirs.Orientation);
        EXPECT_EQ(mine.Position, theirs.Position);
        EXPECT_EQ(mine.Collapsed, theirs.Collapsed);
        EXPECT_EQ(mine.RankType, theirs.RankType);
        EXPECT_EQ(mine.SecondRank, theirs.SecondRank);
    }
    // A field the layout does not know keeps its place.
    EXPECT_EQ(other.Field(other.FieldIndex("prio")).Orientation, kColumnAxis);
    ASSERT_EQ(other.RowFieldCount(), 2);
    EXPECT_EQ(other.RowField(0).Name.toLower(), "descmajr");
    EXPECT_EQ(other.RowField(1).Name.toLower(), "sname");
    EXPECT_EQ(other.Slice().total, open);

    // A layout file loaded into the cube of the data keeps its data.
    fresh.LoadFromFile(layout);
    ExpectSameSlices(fresh.Slice(), cube->Slice());
}

TEST_P(CubeTest, DamagedForeignAndNewerFilesAreRefusedAndTheCubeStays) {
    auto cube = BuiltCube();
    SetCallCubeLayout(*cube);
    const QString good = FilePath("good.cub");
    cube->SaveToFile(good, 1);
    const QByteArray bytes = ReadAll(good);
    // The file must be large enough for the fixed offsets used below: the 24-byte header cut and
    // bytes 8 and 12.
    ASSERT_GT(bytes.size(), 200);

    // Copies the good bytes and flips bit 0x10 at one offset.
    const auto flipped = [&](qsizetype at) {
        QByteArray b = bytes;
        b[at] = char(b[at] ^ 0x10);
        return b;
    };
    // The version field set to the next version, the checksum made to fit:
    // only the version tells.
    QByteArray newer = bytes;
    // The version is a little-endian 32-bit value at byte 8. The last 32 bytes are a SHA-256 over
    // everything before them, so recomputing the hash leaves the version as the only fault.
    qToLittleEndian(quint32(kCubeFileVersion + 1), newer.data() + 8);
    newer = newer.left(newer.size() - 32);
    newer += QCryptographicHash::hash(newer, QCryptographicHash::Sha256);

    // The last dimension's member count made far larger than the file, the
    // checksum made to fit: the count alone tells.
    QByteArray members = bytes.left(bytes.size() - 32);
    const QString lastDim = cube->Field(cube->FieldCount() - 1).Name;
    // The name is searched for as the raw bytes of its UTF-16 text, taking the last occurrence.
    // The count is then written four bytes wide, starting one byte past the name.
    const qsizetype name = members.lastIndexOf(
        QByteArray(reinterpret_cast<const char*>(lastDim.utf16()), lastDim.size() * 2));
    ASSERT_GT(name, 0);
    qToLittleEndian(quint32(0x7ffffff0), members.data() + name + lastDim.size() * 2 + 1);
    members += QCryptographicHash::hash(members, QCryptographicHash::Sha256);

    // The measures end the data, the checksum made to fit: two that
    // overflow when added, and one below zero.
    const auto measures = [&](std::initializer_list<qint64> last) {
        QByteArray b = bytes.left(bytes.size() - 32);
        qsizetype at = b.size() - qsizetype(last.size()) * 8;
        for (qint64 m : last) {
            qToLittleEndian(m, b.data() + at);
            at += 8;
        }
        return b + QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    };
    ASSERT_GE(cube->Data().RowCount(), 2);

    // Each case names the text its error must contain. Cutting bytes gives "is truncated", but one
    // extra byte gives "is damaged".
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"member count beyond the file", members, "is damaged"},
        {"measures that overflow", measures({INT64_MAX, INT64_MAX}), "is damaged"},
        {"a measure below zero", measures({-1}), "is damaged"},
        {"empty", QByteArray(), "is not a cube file"},
        {"foreign", QByteArray("\x89PNG\r\n\x1a\n and more bytes of a picture"),
         "is not a cube file"},
        {"text", QByteArray("callnumber;stat\n1;O\n"), "is not a cube file"},
        {"header only", bytes.left(24), "is truncated"},
        {"half", bytes.left(bytes.size() / 2), "is truncated"},
        {"one byte short", bytes.left(bytes.size() - 1), "is truncated"},
        {"one byte more", bytes + QByteArray(1, '\0'), "is damaged"},
        {"bit in the payload", flipped(bytes.size() / 2), "is damaged"},
        {"bit in the kind", flipped(12), "is damaged"},
        {"bit in the checksum", flipped(bytes.size() - 3), "is damaged"},
        {"newer version", newer, "newer version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A cube loaded from the good file serves as the reference, so that after each refusal
        // cube must still match it in fields and slice.
        TCube before(Db());
        before.LoadFromFile(good);
        const QString bad = FilePath("bad.cub");
        WriteAll(bad, c.bytes);
        try {
            cube->LoadFromFile(bad);
            ADD_FAILURE() << "loaded";
        } catch (const ECubeFileError& e) {
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(c.says), -1) << e.what();
            // The message must also name the file that was refused.
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(bad), -1) << e.what();
        }
        ExpectSameFields(*cube, before);
        ExpectSameSlices(cube->Slice(), before.Slice());
    }
    // A file that does not exist throws the same exception type.
    EXPECT_THROW(cube->LoadFromFile(FilePath("missing.cub")), ECubeFileError);
}

// Two data areas listed in one quendata.ini: the same relative cube file
// becomes a file of each area, each holds its own area's figures and says
// which area built it, and a cube of one area refuses the other's file.
TEST_P(CubeTest, EachDataAreaHasItsOwnCubeFile) {
    // A second area whose only row is one call, so its totals differ from the main area's 62.
    TestDataArea otherArea(GetParam());
    auto otherDb = otherArea.Connect();
    SeedCubeCall(*otherDb, 1, {});
    const QString folder = area_->Dir();
    // The worked names: surrounding spaces are trimmed, "-" plus the area goes before the
    // extension, relative paths fall under folder, and "Sales 2/3" becomes "Sales_2_3". An
    // absolute path is returned unchanged, without the area.
    const QString mainFile = CallCubeFile(" quenolap.cub ", folder, "Main");
    const QString otherFile = CallCubeFile("quenolap.cub", folder, "Other");
    EXPECT_EQ(mainFile, FilePath("quenolap-Main.cub"));
    EXPECT_EQ(otherFile, FilePath("quenolap-Other.cub"));
    EXPECT_EQ(CallCubeFile("cubes/olap.cub", folder, "Sales 2/3"),
              FilePath("cubes/olap-Sales_2_3.cub"));
    EXPECT_EQ(CallCubeFile("/srv/olap.cub", folder, "Main"), "/srv/olap.cub");

    auto mainCube = BuiltCube();
    // DataArea is set before Refresh so that the saved file records Main.
    mainCube->DataArea = "Main";
    mainCube->Refresh();
    mainCube->SaveToFile(mainFile, 1);
    TCube otherCube(*otherDb);
    otherCube.DataArea = "Other";
    otherCube.RecordSource = CallCubeRecordSource();
    otherCube.Refresh();
    otherCube.SaveToFile(otherFile, 1);
    EXPECT_EQ(ReadCubeFile(mainFile).data.dataArea, "Main");
    EXPECT_EQ(ReadCubeFile(otherFile).data.dataArea, "Other");

    TCube loaded(Db());
    loaded.DataArea = "Main";
    loaded.LoadFromFile(mainFile);
    EXPECT_EQ(loaded.Total(), 62);
    // A cube of Main refuses Other's file with this exact message, and its own 62 calls stay
    // loaded.
    try {
        loaded.LoadFromFile(otherFile);
        ADD_FAILURE() << "loaded another area's cube";
    } catch (const ECubeFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "The cube file " + otherFile + " was built from data area Other, not from Main");
    }
    EXPECT_EQ(loaded.Total(), 62);
    TCube other(*otherDb);
    other.DataArea = "Other";
    other.LoadFromFile(otherFile);
    EXPECT_EQ(other.Total(), 1);
}

TEST_P(CubeTest, AFailedSaveKeepsThePreviousFile) {
    auto cube = BuiltCube();
    // A name that leaves no room for the temporary file beside it.
    const QString path = FilePath(QString(250, QLatin1Char('c')));
    WriteAll(path, "the previous cube");
    EXPECT_THROW(cube->SaveToFile(path, 1), ECubeFileError);
    EXPECT_EQ(ReadAll(path), "the previous cube");
    EXPECT_THROW(cube->SaveToFile(FilePath("no/such/folder/x.cub"), 1), ECubeFileError);
    // The pattern finds no file, so neither failed save leaves a cube or temporary file behind.
    // The 250-character file itself does not match it.
    EXPECT_EQ(QDir(area_->Dir()).entryList({"*.cub*"}, QDir::Files), QStringList());
}

// A slice keeps the cells that hold calls, not rows x columns; a slice wider
// than the view shows at once shows its first columns with a note.
TEST_P(CubeTest, ASliceKeepsItsFilledCellsAndAWideOneShowsItsFirstColumns) {
    TestApplication();
    TCube cube(Db());
    // b joins a on the same call number, so each call appears once, and the comma cross-joins
    // every call c: 62 × 62 = 3844 rows. w is b*100 + c, so w/100 equals r; for example call 7
    // with call 3 gives w = 703.
    cube.RecordSource =
        "select a.callnumber, a.callnumber r, b.callnumber * 100 + c.callnumber w "
        "from qxcalls a join qxcalls b on b.callnumber = a.callnumber, qxcalls c";
    cube.Captions = {{"r", "Call"}, {"w", "Pair"}};
    cube.Refresh();
    TPivotView view;
    view.resize(800, 600);
    view.show();
    const struct {
        const char* rows;
        const char* columns;
        qsizetype columnCount;
        size_t cells;
        bool cut;
    } cases[] = {{"r", "w", 62 * 62, 62 * 62, true}, {"w", "r", 62, 62 * 62, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        LayOut(cube, c.rows, c.columns);
        view.SetCube(&cube);
        const TCubeSlice& s = view.Grid().Slice();
        EXPECT_EQ(s.columns.size(), c.columnCount);
        EXPECT_EQ(s.cells.Count(), c.cells);
        EXPECT_EQ(s.total, 62 * 62);
        // A call's own pairs hold it once, every other cell is empty.
        const bool rowsR = QLatin1String(c.rows) == "r";
        // The first, second and last column of the first row are checked. The expected value comes
        // from the members themselves: 1 when w's hundreds part is r, otherwise 0.
        for (const qsizetype col : {qsizetype(0), qsizetype(1), s.columns.size() - 1}) {
            const int r = (rowsR ? s.rows[0][0] : s.columns[col][0]).toInt();
            const int w = (rowsR ? s.columns[col][0] : s.rows[0][0]).toInt();
            EXPECT_EQ(s.At(0, col), w / 100 == r ? 1 : 0) << r << " " << w;
        }
        const int shown = view.Model()->columnCount();
        // Cut, the model has 1 + kShownColumns columns, and the note reports 200 of 3844. Uncut
        // with 62 members, it has 64.
        EXPECT_EQ(shown, c.cut ? 1 + TPivotModel::kShownColumns : 1 + c.columnCount + 1);
        auto* note = view.findChild<QLabel*>("CutNote");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisible(), c.cut);
        if (c.cut) {
            EXPECT_EQ(note->text(),
                      "Showing the first 200 of 3844 columns: put fewer fields across, or "
                      "collapse one, to see them all.");
        }
        // The field list shows the caption, "Call" or "Pair", not the column name.
        EXPECT_EQ(view.FieldList(kRowAxis)->item(0)->text(), cube.Caption(c.rows));
    }
    // The screenshot shows the last case, w across rows and r across columns.
    SaveScreenshot(&view, "pivot_wide_slice");
}

// With no record source, Refresh leaves a new cube with no fields and every total at 0.
TEST_P(CubeTest, RefreshWithoutRecordSourceBuildsNothing) {
    TCube cube(Db());
    cube.Refresh();
    EXPECT_EQ(cube.FieldCount(), 0);
    EXPECT_EQ(cube.Total(), 0);
    EXPECT_EQ(cube.Slice().total, 0);

    // A failing statement leaves a built cube as it was.
    auto built = BuiltCube();
    const qint64 total = built->Total();
    built->RecordSource = "select callnumber, nosuchcolumn from qxcalls";
    // The failed statement leaves the built cube's total and ten fields in place. A later refresh
    // with an empty source also keeps the cube as built, rather than emptying it.
    EXPECT_ANY_THROW(built->Refresh());
    EXPECT_EQ(built->Total(), total);
    EXPECT_EQ(built->FieldCount(), 10);
    built->RecordSource.clear();
    built->Refresh();
    EXPECT_EQ(built->Total(), total);
}

// Each test runs once per backend, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, CubeTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
