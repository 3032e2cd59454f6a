#include "framework/help/helpbook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

QString Source(const QString& path) { return QStringLiteral(QX_SOURCE_DIR "/") + path; }

QString ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

void Write(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text.toUtf8());
}

// Every help context the programs name: the "HelpContext" property of the
// windows' forms and the contexts their code installs or opens.
QSet<int> ContextsInTheCode() {
    QSet<int> found;
    const QRegularExpression form(
        QStringLiteral("<property name=\"HelpContext\"[^>]*>\\s*<number>(\\d+)</number>"));
    const QRegularExpression code(
        QStringLiteral("(?:InstallHelpKey|ShowHelp|ShowHelpContext)\\([^;]*?(\\d+)\\)"));
    for (const char* top : {"client", "admin", "agents", "framework", "platform", "tools"}) {
        QDirIterator it(Source(QString::fromLatin1(top)),
                        {QStringLiteral("*.ui"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString text = ReadAll(file);
            const QRegularExpression& pattern = file.endsWith(QLatin1String(".ui")) ? form : code;
            for (auto m = pattern.globalMatch(text); m.hasNext();)
                found << m.next().captured(1).toInt();
        }
    }
    return found;
}

QList<int> ContextsOf(const QList<THelpTopic>& topics) {
    QList<int> out;
    for (const THelpTopic& t : topics) {
        if (t.context) out << t.context;
        out << ContextsOf(t.children);
    }
    return out;
}

// Every help context found in the code has its page, written out (a title,
// keywords for the index, a few paragraphs), listed once in the contents;
// the links between pages lead to pages that exist.
TEST(HelpPages, EveryContextInTheCodeHasAPage) {
    const QSet<int> contexts = ContextsInTheCode();
    // The scan finds what the windows name (a scan that finds nothing proves nothing).
    for (int known : {999, 1000, 2000, 10619, 10719, 12819, 13019, 13119, 13619, 13719})
        EXPECT_TRUE(contexts.contains(known)) << known;
    const THelpBook book = THelpBook::Load(Source("data/help"));
    const QList<int> listed = ContextsOf(book.Contents());
    for (int context : contexts) {
        SCOPED_TRACE(context);
        const THelpPage* page = book.Page(context);
        ASSERT_NE(page, nullptr) << "no page for help context " << context;
        EXPECT_FALSE(page->title.isEmpty());
        EXPECT_GE(page->keywords.size(), 3);
        EXPECT_GE(page->text.split(' ').size(), 60) << page->text.toStdString();
        EXPECT_EQ(listed.count(context), 1);
    }
    EXPECT_EQ(listed.size(), book.Contexts().size());  // no page left out of the contents
    const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    for (int context : book.Contexts())
        for (auto m = link.globalMatch(ReadAll(book.Page(context)->file)); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFile::exists(Source("data/help/") + target))
                << context << " links to " << target.toStdString();
        }
}

TEST(HelpPages, FolderBesideTheProgramsFolder) {
    EXPECT_EQ(HelpFolderFor("/opt/quenrix/bin/quenrix"), "/opt/quenrix/help");
    EXPECT_EQ(HelpFolderFor("/srv/q/build/bin/quenadmin"), "/srv/q/build/help");
}

// The contents nest by indentation under headings; a page is shown by its
// title; the index lists each keyword once with all its pages, in
// alphabetical order; a search finds the pages holding every word.
TEST(HelpPages, ContentsIndexAndSearch) {
    QTemporaryDir dir;
    auto page = [&](int context, const char* title, const char* keywords, const char* body) {
        Write(dir.filePath(QString::number(context) + ".html"),
              QStringLiteral("<html><head><title>%1</title><meta name=\"keywords\" "
                             "content=\"%2\"></head><body><h1>%1</h1><p>%3</p></body></html>")
                  .arg(title, keywords, body));
    };
    page(999, "Main &amp; menus", "menus; Contents", "The <b>main</b> window.");
    page(10, "Users", "passwords; users", "Set a user's password twice.");
    page(20, "Change Password", "Passwords", "Old and new password.");
    Write(dir.filePath("notapage.html"), "<title>ignored</title>");
    Write(dir.filePath("contents.txt"), "999\nPeople\n  10\n  Own\n    20\n    77\n");

    const THelpBook book = THelpBook::Load(dir.path());
    EXPECT_EQ(book.Contexts(), (QList<int>{10, 20, 999}));
    EXPECT_EQ(book.Page(999)->title, "Main & menus");
    EXPECT_EQ(book.Page(999)->text, "Main & menus The main window.");
    EXPECT_EQ(book.Page(99), nullptr);

    const QList<THelpTopic>& c = book.Contents();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].title, "Main & menus");
    EXPECT_EQ(c[0].context, 999);
    EXPECT_EQ(c[1].title, "People");
    EXPECT_EQ(c[1].context, 0);
    ASSERT_EQ(c[1].children.size(), 2);
    EXPECT_EQ(c[1].children[0].title, "Users");
    EXPECT_EQ(c[1].children[1].title, "Own");
    ASSERT_EQ(c[1].children[1].children.size(), 2);
    EXPECT_EQ(c[1].children[1].children[0].title, "Change Password");
    EXPECT_EQ(c[1].children[1].children[1].title, "77");  // listed, without a page

    const auto index = book.Index();
    QStringList keywords;
    for (const auto& [k, pages] : index) keywords << k;
    EXPECT_EQ(keywords, (QStringList{"Contents", "menus", "passwords", "users"}));
    EXPECT_EQ(index[2].second, (QList<int>{10, 20}));

    struct Case {
        const char* words;
        QList<int> found;
    } cases[] = {
        {"password", {20, 10}},  // by title
        {"PASSWORD twice", {10}}, {"menus window", {999}}, {"nothing here", {}}, {"   ", {}},
    };
    for (const Case& s : cases) EXPECT_EQ(book.Search(s.words), s.found) << s.words;

    EXPECT_TRUE(THelpBook::Load(dir.filePath("missing")).IsEmpty());
}

}  // namespace
