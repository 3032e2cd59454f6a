// THelpBook: the help pages shipped with the programs, read from their
// folder: one HTML page a help context ("<context>.html", its title in
// <title>, its index keywords in <meta name="keywords" content="a; b">) and
// the contents, "contents.txt": one line a topic, indented two spaces a
// level; a line that is a number is that context's page (shown by its
// title), any other line a heading over the lines indented below it.
//
//   const THelpBook book = THelpBook::Load(HelpFolderFor(programPath));
//   if (const THelpPage* page = book.Page(10719)) browser.setSource(page->file);
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The help folder of a program: "help" in the folder that holds the
// data-area file (the folder above the program's folder).
QString HelpFolderFor(const QString& programPath);

struct THelpPage {
    int context = 0;
    QString file;  // the page's full path
    QString title;
    QStringList keywords;
    QString text;  // the words of the page, without its markup
};

struct THelpTopic {
    QString title;
    int context = 0;  // 0 for a heading
    QList<THelpTopic> children;
};

class THelpBook {
public:
    // The pages and contents of folder; an empty book when it holds none.
    static THelpBook Load(const QString& folder);

    QString Folder() const { return folder_; }
    bool IsEmpty() const { return pages_.isEmpty(); }
    // The page of a help context, or null.
    const THelpPage* Page(int context) const;
    QList<int> Contexts() const { return pages_.keys(); }
    const QList<THelpTopic>& Contents() const { return contents_; }
    // Every keyword of every page, in alphabetical order (case ignored),
    // with the contexts of the pages that list it.
    QList<QPair<QString, QList<int>>> Index() const;
    // The pages that hold every word of `words` (case ignored) in their
    // title or text, by title.
    QList<int> Search(const QString& words) const;

private:
    QString folder_;
    QMap<int, THelpPage> pages_;
    QList<THelpTopic> contents_;
};

// A page's title, keywords and text read from its HTML.
THelpPage ReadHelpPage(const QString& html);
