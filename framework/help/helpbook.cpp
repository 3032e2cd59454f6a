/*
 * Reads a help folder into a book of pages keyed by help context, plus a tree of contents topics.
 * Load keeps only files whose whole name is digits plus ".html". ReadHelpPage takes each page's
 * title, keywords and markup-free text; the file name gives its context and full path.
 * ReadContents then builds the tree from contents.txt, using the pages to title numbered lines.
 * Index and Search work only on the loaded pages. Page returns a pointer into the book's map, so
 * it stays usable only while that book lives.
 */
#include "framework/help/helpbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "framework/login/dataareas.h"

namespace {

QString ReadText(const QString& path) {
    QFile f(path);
    // A file that is missing or cannot be read gives an empty string, so a folder without
    // contents.txt gives an empty contents tree.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// The few character references the pages use.
QString PlainText(QString text) {
    // Tags become spaces so words on either side stay apart. The blank runs they leave are
    // collapsed at the end.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    text.replace(tags, QStringLiteral(" "));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // "&amp;" is decoded last, so "&amp;lt;" ends as the text "&lt;" rather than "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.replace(blanks, QStringLiteral(" ")).trimmed();
}

QList<THelpTopic> ReadContents(const QString& text, const QMap<int, THelpPage>& pages) {
    QList<THelpTopic> roots;
    // The open topic at each level (a pointer into its parent's list).
    QList<QList<THelpTopic>*> levels{&roots};
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (entry.isEmpty()) continue;
        // The indent is the position of the first non-blank character.
        const int indent = int(line.indexOf(entry.at(0)));
        // The level can be at most one deeper than the last topic. For example, a line indented 4
        // spaces under a level-0 topic asks for level 2. At that point levels holds 2 lists, so
        // the line is clamped to level 1.
        const int level = std::clamp(indent / 2, 0, int(levels.size()) - 1);
        // Closes the lists deeper than this line. That includes the previous sibling's children
        // pointer, which the append below may invalidate. The ancestors' lists are never appended
        // to while a child of theirs is open.
        levels.resize(level + 1);
        THelpTopic topic;
        bool number = false;
        const int context = entry.toInt(&number);
        if (number) {
            topic.context = context;
            const auto page = pages.constFind(context);
            // A number with no page keeps the number itself as its title. It still carries its
            // context.
            topic.title = page == pages.constEnd() ? entry : page->title;
        } else {
            topic.title = entry;
        }
        QList<THelpTopic>* list = levels.last();
        list->append(topic);
        levels.append(&list->last().children);
    }
    return roots;
}

}  // namespace

QString HelpFolderFor(const QString& programPath) {
    // The folder is "help" beside the data-area file, as an absolute path.
    return QFileInfo(DataAreaFileFor(programPath)).absolutePath() + QStringLiteral("/help");
}

THelpPage ReadHelpPage(const QString& html) {
    THelpPage page;
    static const QRegularExpression title(
        QStringLiteral("<title>(.*?)</title>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression keywords(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression body(
        QStringLiteral("<body[^>]*>(.*)</body>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The lazy match takes the first title element. With no title the page's title is empty.
    page.title = PlainText(title.match(html).captured(1));
    // Keywords are split on ';' after decoding, and blank ones are dropped. For example, "a; ;b"
    // gives "a" and "b".
    for (const QString& k :
         PlainText(keywords.match(html).captured(1)).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty()) page.keywords << k.trimmed();
    const QRegularExpressionMatch b = body.match(html);
    // The greedy match runs to the last closing body tag. A page with no body element is searched
    // as a whole.
    page.text = PlainText(b.hasMatch() ? b.captured(1) : html);
    return page;
}

THelpBook THelpBook::Load(const QString& folder) {
    THelpBook book;
    book.folder_ = folder;
    const QDir dir(folder);
    static const QRegularExpression pageName(QStringLiteral("^([0-9]+)\\.html$"));
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        const QRegularExpressionMatch m = pageName.match(name);
        if (!m.hasMatch()) continue;
        THelpPage page = ReadHelpPage(ReadText(dir.filePath(name)));
        // "0010.html" and "10.html" both give context 10, and the later insert replaces the
        // earlier one.
        page.context = m.captured(1).toInt();
        page.file = dir.absoluteFilePath(name);
        book.pages_.insert(page.context, page);
    }
    book.contents_ =
        ReadContents(ReadText(dir.filePath(QStringLiteral("contents.txt"))), book.pages_);
    return book;
}

const THelpPage* THelpBook::Page(int context) const {
    const auto it = pages_.constFind(context);
    return it == pages_.constEnd() ? nullptr : &*it;
}

QList<QPair<QString, QList<int>>> THelpBook::Index() const {
    // Keying by the lower-case keyword sorts the index alphabetically with case ignored, and
    // merges "Print" with "print".
    QMap<QString, QPair<QString, QList<int>>> byKey;  // lower-case keyword -> entry
    for (const THelpPage& page : pages_)
        for (const QString& k : page.keywords) {
            auto& entry = byKey[k.toLower()];
            // Pages are visited in ascending context order, so the displayed spelling is the one
            // on the lowest-numbered page. Each entry's contexts are also ascending and without
            // repeats.
            if (entry.first.isEmpty()) entry.first = k;
            if (!entry.second.contains(page.context)) entry.second << page.context;
        }
    QList<QPair<QString, QList<int>>> index;
    for (const auto& entry : byKey) index << entry;
    return index;
}

QList<int> THelpBook::Search(const QString& words) const {
    // Words are whitespace-separated. Blank input finds nothing rather than every page.
    const QStringList wanted = words.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<const THelpPage*> found;
    if (wanted.isEmpty()) return {};
    for (const THelpPage& page : pages_) {
        const QString haystack = page.title + QLatin1Char(' ') + page.text;
        // Each word matches as a substring anywhere in the title or text. For example, "print lab"
        // finds a page titled "Printing labels".
        if (std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) {
                return haystack.contains(w, Qt::CaseInsensitive);
            }))
            found << &page;
    }
    std::sort(found.begin(), found.end(), [](const THelpPage* a, const THelpPage* b) {
        return a->title.compare(b->title, Qt::CaseInsensitive) < 0;
    });
    QList<int> contexts;
    for (const THelpPage* p : found) contexts << p->context;
    return contexts;
}
