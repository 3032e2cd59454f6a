// How a window sets up a record navigator, as data: what it checks, audits
// and locks, the buttons it shows, the controls it focuses and the master
// it follows. Two presets cover most windows: RecordNavigator for the
// window's own records, LineNavigator for the lines below the master's
// current record; a window changes what differs before Configure.
//
//   Configure(swDBNavigator, &Manufacturers, RecordNavigator("DBMN", EdCode, EdName));
//   TNavigatorSetup lines = LineNavigator("KBPRLK", &Problems, "probcode");
//   lines.Audit = true;
//   Configure(navLinks, &Links, lines);
//   swDBNavigator->Loaded();   // once the window is built
#pragma once

#include <QList>
#include <QString>

#include "framework/navigator/visiblebuttons.h"

class QWidget;
class TDataSource;
class Tswdbnavigator;

struct TNavigatorSetup {
    // The rights ("AD", "ED", "DL" appended) and audit lines are those of this event.
    QString EventKey;
    bool Validate = false;          // the dictionary's field checks before a write
    bool Audit = false;             // an audit line for each write and delete
    bool CheckRights = false;       // Insert, Edit and Delete only with the user's rights
    bool Locks = false;             // the record is locked while it is edited
    bool RefCheckOnDelete = false;  // a record still referred to is not deleted
    bool ConfirmOnExit = false;     // closing the window asks about the edit
    bool FormKeys = false;          // the window's keys press the buttons
    bool ShowRefresh = true;
    // The buttons shown; empty keeps the navigator's own set.
    QList<TswEventButton> Buttons;
    TswOrientation Orientation = snboHorizontal;
    // The key control: takes the focus on Insert and input only then.
    QWidget* CodeControl = nullptr;
    // The control that takes the focus on Edit.
    QWidget* FocusControl = nullptr;
    // A detail navigator: its rows follow `Master`'s current row, whose
    // `MasterKey` column fills the lines' `MasterField`.
    TDataSource* Master = nullptr;
    QString MasterKey = QStringLiteral("code");
    QString MasterField;
    // The window whose keys and close question are handled (default: the
    // form the navigator sits on).
    QWidget* Owner = nullptr;
};

// A window's own records: checked, audited, guarded by the user's rights,
// locked while edited, checked for references on delete; the window's keys
// and close question are the navigator's; Refresh hidden.
TNavigatorSetup RecordNavigator(const QString& eventKey, QWidget* codeControl,
                                QWidget* focusControl);
// The lines below a master record: Insert, Delete, Edit, Save and Cancel,
// checked and guarded by the user's rights.
TNavigatorSetup LineNavigator(const QString& eventKey, TDataSource* master,
                              const QString& masterField);

// Applies the set-up and binds the navigator to `source`; the window calls
// the navigator's Loaded() once it is built.
void Configure(Tswdbnavigator* navigator, TDataSource* source, const TNavigatorSetup& setup);
