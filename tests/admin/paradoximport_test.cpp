// A Paradox table with memos imported into the clients table: texts in code
// page 1252, a memo's line ends turned into blanks, NULLs and zeroes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "admin/importexport/importrun.h"
#include "admin/importexport/importsource.h"
#include "platform/dbf/paradoxreader.h"
#include "platform/dbf/paradoxwriter.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "tests/support/dataarea.h"

namespace {

class ParadoxImport : public ::testing::TestWithParam<Backend> {};

// Three rows, with a memo, a NULL and a zero, are written to a Paradox file and imported into
// qxclient through the five columns in order.
TEST_P(ParadoxImport, ClientsComeInRowByRow) {
    QTemporaryDir dir;
    const QString path = dir.filePath("clients.db");
    TParadoxWriter w;
    w.Create(path, {{"Code", TWriterField::Text, 10},
                    {"Name", TWriterField::Text, 40},
                    {"City", TWriterField::Text, 30},
                    {"Rating", TWriterField::Long},
                    {"Comment", TWriterField::Memo}});
    // The memo's "\r\n" becomes two blanks, as the expected "client,  fidèle" shows; the accented
    // texts test the code page.
    w.Append({"PXACME", u"Acme Café"_qs, u"Zürich"_qs, 3, u"Bon client,\r\nfidèle"_qs});
    // An empty QVariant writes NULL for the text and for the number.
    w.Append({"PXBETA", "Beta Ltd", QVariant(), QVariant(), "short"});
    w.Append({"PXGAMMA", "Gamma", "Oslo", 0, QVariant()});
    w.Close();

    TestDataArea area(GetParam());
    auto db = area.Connect();
    TImportSetting s;
    const QStringList targets = {"code", "clname", "city", "imprate", "impdesc"};
    // Column i takes source field i into the target of the same position.
    for (int i = 0; i < targets.size(); ++i) s.columns[i].field = targets[i];
    TImportRun run(*db, "qxclient", ImportFieldsOf(*db, "qxclient"), s);
    TTableImportSource source(OpenParadoxTable(path));
    run.Execute(source);
    EXPECT_EQ(run.Imported(), 3);
    EXPECT_EQ(run.Errors(), 0);
    // The Paradox file gives its row count, so the estimate is the real 3.
    EXPECT_EQ(run.Estimate(), 3);

    QStringList rows;
    // Only the PX rows written here, in code order, so the result is fixed.
    const TRows r = SelectRows(*db,
                               "select code, clname, city, imprate, impdesc from qxclient "
                               "where code like 'PX%' order by code");
    for (const auto& row : r.rows) {
        QStringList cells;
        // NULL is spelled out so it differs from an empty text.
        for (const QVariant& v : row) cells << (v.isNull() ? "NULL" : v.toString());
        rows << cells.join('|');
    }
    // An empty text is NULL, as a NULL number is; a zero is 0.
    EXPECT_EQ(rows.join('\n').toStdString(),
              u"PXACME|Acme Café|Zürich|3|Bon client,  fidèle\n"
              u"PXBETA|Beta Ltd|NULL|NULL|short\n"
              u"PXGAMMA|Gamma|Oslo|0|NULL"_qs.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Backends, ParadoxImport,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
