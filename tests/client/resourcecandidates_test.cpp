// Candidates for resources from purchase order lines, on real databases of
// each kind: how many each line offers, codes that never collide, and a
// resource written together with its line's count and audit line.
#include "client/purchasing/resourcecandidates.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/dataarea.h"
#include "tests/support/seeds.h"

// Prints QString values readably in googletest failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

class ResourceCandidates : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db_ = area_.Connect();
        // Purchase order 7 from ACME is the header that every line joins. Its podate and vendcode
        // come back as Purchased and PurchasedFrom.
        SeedRow(*db_, "qxpohead",
                {{"ponumber", 7},
                 {"podate", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                 {"vendcode", "ACME"},
                 {"status", "O"}});
        SeedRow(*db_, "qxrestyp", {{"code", "PC"}, {"rtypedesc", "Computers"}});
    }
    // Seeds one line of PO 7. done goes into resalloc, the count of units already turned into
    // resources, and may be a null QVariant.
    void Line(int line, const char* item, int qty, const QVariant& done) {
        SeedRow(*db_, "qxpodetl",
                {{"ponumber", 7},
                 {"polineno", line},
                 {"itemcode", item},
                 {"itemdesc", "Desktop"},
                 {"qty", qty},
                 {"resalloc", done},
                 {"manufact", "HP"},
                 {"costcentre", "IT"}});
    }
    // Codes of the current candidates, in the order BuildCandidates returns them.
    QStringList Codes() {
        QStringList codes;
        for (const TResourceCandidate& c : BuildCandidates(*db_)) codes << c.ResCode;
        return codes;
    }
    QVariant One(const QString& sql) { return SelectValue(*db_, sql); }
    // Builds a fresh candidate list, fills in the fields a user would choose and writes the
    // candidate whose code matches. The audit sink stores each entry as "id: text" and ignores
    // calls when no list is given. A code with no candidate, such as one already generated, counts
    // as a test failure.
    void Generate(const QString& code, QStringList* audit = nullptr) {
        for (TResourceCandidate c : BuildCandidates(*db_))
            if (c.ResCode == code) {
                c.ResourceTypeCode = "PC";
                c.GenResource = "yes";
                GenerateResource(*db_, c, [audit](const QString& id, const QString& text) {
                    if (audit) *audit << id + ": " + text;
                });
                return;
            }
        ADD_FAILURE() << "no candidate " << code.toStdString();
    }

    TestDataArea area_{GetParam()};
    std::unique_ptr<THdbc> db_;
};

TEST_P(ResourceCandidates, OneCandidatePerUnitLeft) {
    // Candidates are numbered from resalloc+1 up to qty, with the item code as prefix. For
    // example, qty 5 with 2 done gives PC3 to PC5. A done count equal to or above qty gives no
    // candidates rather than a negative count.
    const struct {
        int qty;
        QVariant done;
        QStringList codes;
    } cases[] = {{5, 2, {"PC3", "PC4", "PC5"}},
                 {2, QVariant(), {"PC1", "PC2"}},  // NULL counts as none done
                 {3, 3, {}},
                 {1, 4, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qty);
        // Emptied for each case so that every case sees exactly one line.
        db_->ExecSQL("delete from qxpodetl");
        Line(1, "PC", c.qty, c.done);
        EXPECT_EQ(Codes(), c.codes);
    }
    db_->ExecSQL("delete from qxpodetl");
    Line(1, "PC", 5, 2);
    // The first candidate copies its header and line fields, and it starts with GenResource "No"
    // and no resource type.
    const TResourceCandidate first = BuildCandidates(*db_).first();
    EXPECT_EQ(first.PoNumber, 7);
    EXPECT_EQ(first.LineNo, 1);
    EXPECT_EQ(first.ItemDesc, "Desktop");
    EXPECT_EQ(first.Manufacturer, "HP");
    EXPECT_EQ(first.PurchasedFrom, "ACME");
    EXPECT_EQ(first.Purchased.date(), QDate(2026, 3, 2));
    EXPECT_EQ(first.GenResource, "No");
    EXPECT_TRUE(first.ResourceTypeCode.isEmpty());
}

TEST_P(ResourceCandidates, CodesNeverCollide) {
    // Two lines of the same item.
    Line(1, "PC", 2, 0);
    Line(2, "PC", 2, 0);
    EXPECT_EQ(Codes(), QStringList({"PC1", "PC2", "PC3", "PC4"}));
    db_->ExecSQL("delete from qxpodetl");

    // The middle code alone, then the rest.
    Line(1, "PC", 5, 2);
    QStringList audit;
    // Writing PC4 from a line with 2 done raises resalloc to 3 and logs one RSGN audit entry.
    Generate("PC4", &audit);
    EXPECT_EQ(audit, QStringList{"RSGN: PO 7 line 1 converted to resource code PC4"});
    EXPECT_EQ(One("select resalloc from qxpodetl").toInt(), 3);
    // With 3 done the next numbers would be PC4 and PC5. PC4 now exists, so the candidates skip it
    // and offer PC5 and PC6.
    EXPECT_EQ(Codes(), QStringList({"PC5", "PC6"}));
    Generate("PC5");
    Generate("PC6");
    EXPECT_EQ(Codes(), QStringList());
    EXPECT_EQ(One("select count(*) from qxresour").toInt(), 3);
    EXPECT_EQ(One("select resalloc from qxpodetl").toInt(), 5);
    // The new resource carries the PO number as purcode, slacode 0 and the header's vendor. The
    // vendor is trimmed before the comparison.
    EXPECT_EQ(One("select purcode from qxresour where code = 'PC4'").toInt(), 7);
    EXPECT_EQ(One("select slacode from qxresour where code = 'PC4'").toInt(), 0);
    EXPECT_EQ(One("select vendor from qxresour where code = 'PC4'").toString().trimmed(), "ACME");
}

TEST_P(ResourceCandidates, RefusedCandidatesWriteNothing) {
    Line(1, "PC", 2, 0);
    // A valid candidate from the first line. Each refusal copies it and spoils a single field, so
    // only that one rule fires.
    TResourceCandidate c = BuildCandidates(*db_).first();
    c.GenResource = "YES";
    c.ResourceTypeCode = "PC";
    // Each refusal throws ECandidateRefused naming the field and the message. A description of
    // only whitespace counts as blank, and the 11-character code is refused under Code with the
    // same text as an empty one.
    const struct {
        QString code;
        QString description;
        QString type;
        TCandidateField field;
        const char* text;
    } refusals[] = {
        {"", "Desktop", "PC", TCandidateField::Code, "Code cannot be left blank"},
        {"PCABCDEFGH1", "Desktop", "PC", TCandidateField::Code, "Code cannot be left blank"},
        {"PC1", " ", "PC", TCandidateField::Description,
         "Resource Description cannot be left blank"},
        {"PC1", "Desktop", "", TCandidateField::ResourceType,
         "Resource Type cannot be left blank"}};
    for (const auto& r : refusals) {
        TResourceCandidate bad = c;
        bad.ResCode = r.code;
        bad.ItemDesc = r.description;
        bad.ResourceTypeCode = r.type;
        try {
            GenerateResource(*db_, bad, {});
            // Reached only if no exception was thrown.
            ADD_FAILURE() << r.text;
        } catch (const ECandidateRefused& e) {
            EXPECT_EQ(e.Field, r.field);
            EXPECT_STREQ(e.what(), r.text);
        }
    }
    // A code a resource already has: neither the line's count nor the audit.
    SeedRow(*db_, "qxresour", {{"code", "PC1"}, {"restycode", "PC"}, {"resdesc", "Old"}});
    QStringList audit;
    // c is otherwise valid, so the duplicate code alone makes the write fail. The checks after it
    // show that the line count, the audit and the resource table are all unchanged.
    EXPECT_ANY_THROW(
        GenerateResource(*db_, c, [&](const QString&, const QString& t) { audit << t; }));
    EXPECT_TRUE(audit.isEmpty());
    EXPECT_EQ(One("select resalloc from qxpodetl").toInt(), 0);
    EXPECT_EQ(One("select count(*) from qxresour").toInt(), 1);
}

// Runs every test once per backend, with instance names from NameOf.
INSTANTIATE_TEST_SUITE_P(Kinds, ResourceCandidates,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
