/*
 * Shows the help book in one window per top-level owner. That window has a contents tree, a
 * keyword index, a word search and a page browser. ShowHelp and ShowHelpContents find or create
 * the window and call ShowContext or ShowContents on it. ShowPage is the single place a page is
 * displayed: it records current_, loads the file, sets the title and marks the contents item.
 * Links followed inside the browser come back through PageChanged. Each list item carries its
 * context under kContextRole.
 */
#include "framework/help/widgets/helpwindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <functional>

namespace {

constexpr int kContextRole = Qt::UserRole;

// The help window is looked up among the owner's top-level window's direct children, so each
// top-level window has at most one.
THelpWindow* FindHelpWindow(QWidget* owner) {
    QWidget* top = owner ? owner->window() : nullptr;
    if (!top) return nullptr;
    auto* found = top->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!found) {
        found = new THelpWindow(HelpFolder(), top);
        found->setWindowFlag(Qt::Window);
        // Closing only hides the window, and the next F1 reuses it with its tabs and lists as they
        // were.
        found->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return found;
}

void Raise(THelpWindow* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

QString& HelpFolder() {
    // Computed once from the program's path. The reference lets the folder be changed, but only
    // windows created afterwards read the new value.
    static QString folder = HelpFolderFor(QCoreApplication::applicationFilePath());
    return folder;
}

THelpWindow::THelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent), book_(THelpBook::Load(folder)) {
    setupUi(this);
    tbPage->setSearchPaths({folder});
    tbPage->setOpenExternalLinks(false);
    lbMessage->hide();
    Splitter->setStretchFactor(1, 1);
    FillContents();
    FillIndex();
    connect(tvContents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (const int context = item->data(0, kContextRole).toInt()) ShowPage(context);
    });
    connect(tvContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (const int context = item->data(0, kContextRole).toInt()) ShowPage(context);
    });
    connect(edIndexWord, &QLineEdit::textEdited, this, &THelpWindow::SelectIndexWord);
    connect(edIndexWord, &QLineEdit::returnPressed, this,
            [this] { OpenItem(lbIndex->currentItem()); });
    connect(lbIndex, &QListWidget::itemActivated, this, &THelpWindow::OpenItem);
    connect(lbIndex, &QListWidget::itemDoubleClicked, this, &THelpWindow::OpenItem);
    connect(btIndexShow, &QPushButton::clicked, this, [this] { OpenItem(lbIndex->currentItem()); });
    connect(edSearch, &QLineEdit::returnPressed, this, &THelpWindow::RunSearch);
    connect(btSearch, &QPushButton::clicked, this, &THelpWindow::RunSearch);
    connect(lbSearchResults, &QListWidget::itemActivated, this, &THelpWindow::OpenItem);
    connect(lbSearchResults, &QListWidget::itemDoubleClicked, this, &THelpWindow::OpenItem);
    connect(tbPage, &QTextBrowser::sourceChanged, this, &THelpWindow::PageChanged);
}

bool THelpWindow::ShowContext(int context) {
    if (!book_.Page(context)) {
        // An empty book and a missing page get different messages. Either way the contents tab is
        // shown, and the function returns false.
        ShowContents(book_.IsEmpty()
                         ? QStringLiteral("No help pages were found in %1.")
                               .arg(QFileInfo(book_.Folder()).absoluteFilePath())
                         : QStringLiteral("There is no help page for this topic (help context "
                                          "%1). Choose a topic from the contents.")
                               .arg(context));
        return false;
    }
    ShowMessage(QString());
    ShowPage(context);
    return true;
}

void THelpWindow::ShowContents(const QString& message) {
    pcFinder->setCurrentWidget(tsContents);
    // The contents page is shown only when the book has one. Otherwise the browser keeps what it
    // showed.
    if (book_.Page(kContentsContext)) ShowPage(kContentsContext);
    ShowMessage(message);
}

void THelpWindow::ShowMessage(const QString& message) {
    lbMessage->setText(message);
    lbMessage->setVisible(!message.isEmpty());
}

void THelpWindow::ShowPage(int context) {
    const THelpPage* page = book_.Page(context);
    if (!page) return;
    // current_ is set before setSource. The sourceChanged signal that setSource raises then
    // reaches PageChanged with this same context, and does not show the page a second time.
    current_ = context;
    tbPage->setSource(QUrl::fromLocalFile(page->file));
    setWindowTitle(QStringLiteral("Quenrix! Help - %1").arg(page->title));
    // The topic is marked in the contents.
    for (QTreeWidgetItemIterator it(tvContents); *it; ++it)
        if ((*it)->data(0, kContextRole).toInt() == context) {
            // Only the first item with this context is marked.
            tvContents->setCurrentItem(*it);
            break;
        }
}

void THelpWindow::PageChanged(const QUrl& source) {
    // A link followed inside the page.
    bool number = false;
    // A link such as "10720.html" gives context 10720. Links to other files are displayed by the
    // browser without changing the title or the contents mark.
    const int context = QFileInfo(source.path()).completeBaseName().toInt(&number);
    if (number && book_.Page(context) && context != current_) {
        ShowMessage(QString());
        ShowPage(context);
    }
}

void THelpWindow::FillContents() {
    tvContents->clear();
    // This is a std::function rather than a plain lambda, because the lambda must call itself for
    // each topic's children.
    const std::function<void(QTreeWidgetItem*, const QList<THelpTopic>&)> add =
        [&](QTreeWidgetItem* parent, const QList<THelpTopic>& topics) {
            for (const THelpTopic& t : topics) {
                auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvContents);
                item->setText(0, t.title);
                item->setData(0, kContextRole, t.context);
                add(item, t.children);
            }
        };
    add(nullptr, book_.Contents());
    tvContents->expandAll();
}

void THelpWindow::FillIndex() {
    lbIndex->clear();
    for (const auto& [keyword, contexts] : book_.Index())
        for (const int context : contexts) {
            // A keyword of several pages names each page.
            const QString title = book_.Page(context)->title;
            // A keyword used by one page shows the keyword alone. One used by several pages gets a
            // "keyword, title" item for each page.
            auto* item = new QListWidgetItem(
                contexts.size() == 1 ? keyword : QStringLiteral("%1, %2").arg(keyword, title),
                lbIndex);
            item->setData(kContextRole, context);
        }
}

void THelpWindow::SelectIndexWord(const QString& text) {
    for (int i = 0; i < lbIndex->count(); ++i)
        if (lbIndex->item(i)->text().startsWith(text.trimmed(), Qt::CaseInsensitive)) {
            lbIndex->setCurrentRow(i);
            lbIndex->scrollToItem(lbIndex->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
}

void THelpWindow::OpenItem(QListWidgetItem* item) {
    if (!item) return;
    ShowMessage(QString());
    ShowPage(item->data(kContextRole).toInt());
}

void THelpWindow::RunSearch() {
    lbSearchResults->clear();
    const QList<int> found = book_.Search(edSearch->text());
    for (const int context : found) {
        auto* item = new QListWidgetItem(book_.Page(context)->title, lbSearchResults);
        item->setData(kContextRole, context);
    }
    // Shows "1 topic found" for one result and a plural count otherwise, including "0 topics
    // found".
    lbSearchCount->setText(found.size() == 1 ? QStringLiteral("1 topic found")
                                             : QStringLiteral("%1 topics found").arg(found.size()));
    if (!found.isEmpty()) lbSearchResults->setCurrentRow(0);
}

THelpWindow* ShowHelp(QWidget* owner, int context) {
    THelpWindow* w = FindHelpWindow(owner);
    // A null owner gives no window and a null result.
    if (!w) return nullptr;
    w->ShowContext(context);
    Raise(w);
    return w;
}

THelpWindow* ShowHelpContents(QWidget* owner) {
    THelpWindow* w = FindHelpWindow(owner);
    if (!w) return nullptr;
    w->ShowContents();
    Raise(w);
    return w;
}
