// THelpWindow: the help of a program, one window beside its main window:
// on the left the finder with the contents (a tree of the topics), the index
// (keywords; typing selects the first that begins so) and a search for
// words; on the right the page shown. A help context without a page opens
// the contents with a short message.
//
//   ShowHelp(mainWindow, 10719);     // the Users page
//   ShowHelpContents(mainWindow);    // Help > Contents
#pragma once

#include <QWidget>

#include "framework/help/helpbook.h"
#include "ui_helpwindow.h"

class QListWidgetItem;
class QTreeWidgetItem;

class THelpWindow : public QWidget, public Ui::THelpWindow {
    Q_OBJECT
public:
    // The pages of folder; a window without a parent is a top-level window.
    explicit THelpWindow(const QString& folder, QWidget* parent = nullptr);

    // Shows the page of context; without one, the contents with a message
    // (false).
    bool ShowContext(int context);
    // The contents page and the contents tree, with message above the page
    // when given.
    void ShowContents(const QString& message = QString());
    // The help context of the page shown (0 for none).
    int CurrentContext() const { return current_; }
    const THelpBook& Book() const { return book_; }

    // The help context of the contents page.
    static constexpr int kContentsContext = 999;

private:
    void ShowPage(int context);
    void ShowMessage(const QString& message);
    void FillContents();
    void FillIndex();
    void SelectIndexWord(const QString& text);
    void OpenItem(QListWidgetItem* item);
    void RunSearch();
    void PageChanged(const QUrl& source);

    THelpBook book_;
    int current_ = 0;
};

// The folder of the help pages: "help" beside the programs' folder (see
// HelpFolderFor); tests may point it elsewhere.
QString& HelpFolder();

// The program's help window (one for the owner's window, made on first use)
// on the page of context.
THelpWindow* ShowHelp(QWidget* owner, int context);
THelpWindow* ShowHelpContents(QWidget* owner);
