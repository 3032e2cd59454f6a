// The layout check on a window made to cut one caption of each kind, with
// the captions it must leave alone beside them.
#include "tests/support/layoutcheck.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "tests/support/testapp.h"

namespace {

template <class T>
T* Put(QWidget* parent, const char* name, const QString& text, QRect at) {
    auto* w = new T(text, parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(at);
    return w;
}

TEST(LayoutCheck, NamesEachCaptionThatDoesNotFitAndNoOther) {
    TestApplication();
    QWidget window;
    window.resize(700, 400);
    const QString longText = QStringLiteral("Problem Resolution Keyword Search");

    // Too narrow, one of each kind.
    Put<QLabel>(&window, "lbCut", longText, {0, 0, 60, 20});
    Put<QCheckBox>(&window, "cbCut", QStringLiteral("Case Sensitive"), {0, 20, 60, 20});
    Put<QRadioButton>(&window, "rbCut", QStringLiteral("Same Client Department"), {0, 40, 90, 20});
    Put<QPushButton>(&window, "btCut", QStringLiteral("Query the calls"), {0, 60, 50, 24});
    auto* tool = new QToolButton(&window);
    tool->setObjectName(QStringLiteral("tbCut"));
    tool->setText(QStringLiteral("Knowledge Base"));
    tool->setGeometry(0, 90, 40, 24);
    Put<QGroupBox>(&window, "gbCut", QStringLiteral("Problem Description"), {0, 120, 50, 40});
    // Wide enough itself, but its frame shows only its start.
    auto* frame = new QWidget(&window);
    frame->setObjectName(QStringLiteral("Frame"));
    frame->setGeometry(0, 170, 80, 20);
    Put<QLabel>(frame, "lbClipped", longText, {0, 0, 300, 20});
    // Two labels of the same name in two lookups are told apart by their owner.
    const std::pair<const char*, QString> lookups[] = {
        {"CallClient", QStringLiteral("Acme Manufacturing Limited")},
        {"CallContact", QStringLiteral("Bob")}};
    int y = 200;
    for (const auto& [owner, description] : lookups) {
        auto* lookup = new QWidget(&window);
        lookup->setObjectName(QString::fromLatin1(owner));
        lookup->setGeometry(0, y, 300, 20);
        Put<QLabel>(lookup, "DescriptionPanel", description, {0, 0, 60, 20});
        y += 20;
    }

    // Notebook: a tab that runs out of sight, and a cut label on its page.
    auto* notebook = new QTabWidget(&window);
    notebook->setObjectName(QStringLiteral("PageControl1"));
    notebook->setGeometry(320, 0, 200, 120);
    notebook->addTab(new QWidget, QStringLiteral("Actions"));
    auto* second = new QWidget;
    Put<QLabel>(second, "lbOnSecondPage", longText, {0, 0, 50, 20});
    notebook->addTab(second, QStringLiteral("Covering Service Agreements of the Call"));

    // A table: a heading and a cell too wide for their columns.
    auto* table = new QTableWidget(1, 3, &window);
    table->setObjectName(QStringLiteral("ResGrid"));
    table->setGeometry(320, 130, 360, 100);
    table->setHorizontalHeaderLabels({QStringLiteral("Type"),
                                      QStringLiteral("Client Currently Assigned To"),
                                      QStringLiteral("Comments")});
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Printer")));
    table->setColumnWidth(0, 40);
    table->setColumnWidth(1, 60);
    table->horizontalHeader()->setStretchLastSection(true);
    // The stretched last column may cut what it shows.
    table->setItem(0, 2, new QTableWidgetItem(QString(200, QLatin1Char('x'))));

    // Left alone: fitting captions, hidden ones, lines showing data, a status
    // bar, wrapped text that fits its height.
    Put<QLabel>(&window, "lbFits", QStringLiteral("Code"), {100, 0, 80, 20});
    Put<QPushButton>(&window, "btFits", QStringLiteral("OK"), {100, 30, 80, 24});
    Put<QLabel>(&window, "lbHidden", longText, {100, 60, 20, 20})->hide();
    auto* status = Put<QLabel>(&window, "lbStatusLine", longText, {100, 90, 40, 20});
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* bar = new QStatusBar(&window);
    bar->setGeometry(100, 120, 60, 20);
    auto* panel = new QLabel(longText);
    panel->setObjectName(QStringLiteral("StatusPanel0"));
    bar->addWidget(panel);
    auto* wrapped = Put<QLabel>(&window, "lbWrapped", longText, {100, 150, 130, 80});
    wrapped->setWordWrap(true);
    auto* wrappedCut = Put<QLabel>(&window, "lbWrappedCut", longText, {100, 240, 130, 16});
    wrappedCut->setWordWrap(true);

    window.show();
    QStringList cuts = CutCaptions(&window, QStringLiteral("TTest"));
    cuts.sort();
    QStringList expected = {
        "TTest/lbCut: " + longText,
        "TTest/cbCut: Case Sensitive",
        "TTest/rbCut: Same Client Department",
        "TTest/btCut: Query the calls",
        "TTest/tbCut: Knowledge Base",
        "TTest/gbCut: Problem Description",
        "TTest/lbClipped: " + longText,
        "TTest/CallClient.DescriptionPanel: Acme Manufacturing Limited",
        "TTest/PageControl1: Covering Service Agreements of the Call",
        "TTest/lbOnSecondPage: " + longText,
        "TTest/ResGrid: Client Currently Assigned To",
        "TTest/ResGrid: Printer",
        "TTest/lbWrappedCut: " + longText,
    };
    expected.sort();
    EXPECT_EQ(cuts.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    // The notebook is back on the page it showed.
    EXPECT_EQ(notebook->currentIndex(), 0);
}

TEST(LayoutCheck, OpeningFaultsNameASmallWindowAndMisplacedControls) {
    TestApplication();
    const struct {
        const char* what;
        QSize size;  // the window's
        QRect edit;  // a line edit's, beside a button at 10,10 80x24
        QStringList faults;
    } cases[] = {
        {"as designed", {300, 200}, {10, 40, 80, 24}, {}},
        {"smaller than the room",
         {200, 100},
         {10, 40, 80, 24},
         {"W: opens at 200 x 100, its form is 300 x 200"}},
        {"pushed out", {300, 200}, {250, 40, 80, 24}, {"W/edName: outside the window"}},
        {"overlapping", {300, 200}, {50, 20, 80, 24}, {"W/btOK overlaps edName"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(c.size);
        Put<QPushButton>(&window, "btOK", QStringLiteral("OK"), {10, 10, 80, 24});
        auto* edit = new QLineEdit(&window);
        edit->setObjectName(QStringLiteral("edName"));
        edit->setGeometry(c.edit);
        window.show();
        QStringList faults = OpeningFaults(&window, "W", {300, 200}, {1000, 700});
        // Either order of a pair names the same overlap.
        faults.replaceInStrings("W/edName overlaps btOK", "W/btOK overlaps edName");
        EXPECT_EQ(faults, c.faults);
        // A room smaller than the form bounds what is asked.
        if (c.size == QSize(200, 100)) {
            EXPECT_TRUE(OpeningFaults(&window, "W", {300, 200}, {200, 100}).isEmpty());
        }
    }
}

}  // namespace
