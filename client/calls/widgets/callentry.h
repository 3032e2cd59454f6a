// TCallEntry: the call window ("Call Entry"). A support user logs a new call
// in it, browses the calls one at a time by call number (newest first),
// edits the open ones, records their actions and linked files, and closes
// them through the Close Call dialog.
//
// The main window opens it ("New Call", "Call Centre", OpenCall) through the
// form registry; the window talks back through TCallWindowHost
// (callwindowhost.h) and works on the login context it is given.
//
// A new call is written with its "Call Opened" action in one transaction.
// Saving never closes a call: a call becomes closed ("C") only through the
// Close Call dialog, which the window offers when a resolution was entered.
// A closed call is only looked at: it is never put into edit, and the
// window's write of an edit requires the stored call to be still open.
#pragma once

#include <QDateTime>
#include <QVariant>
#include <functional>

#include "client/calls/callsettings.h"
#include "client/calls/callwindowhost.h"
#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "framework/navigator/visiblebuttons.h"
#include "platform/odbc/dataset.h"
#include "ui_callentry.h"

class QMdiSubWindow;

class TCallEntry : public TModuleWindow, public Ui::TCallEntry, public TCallView {
    Q_OBJECT
public:
    TCallEntry(TLoginContext& context, TCallWindowHost& host, QWidget* parent = nullptr);
    ~TCallEntry() override;

    // Data sets and their sources.
    TOEDataSet OCalls;
    TOEDataSet OCallActions;
    TOEDataSet TCallFiles;
    TDataSource Calls;
    TDataSource CallActions;
    TDataSource CallFiles;

    // Rights read when the window is shown.
    bool CanEditCalls = false;    // CADTED
    bool CanAddActions = false;   // CAACAD
    bool CanApplySla = false;     // CASLAD
    bool CanRemoveSla = false;    // CASLDL
    bool CloseAfterPost = false;  // the Close Call dialog follows the save

    // The call number shown (0 while there is none or a new call is typed).
    double CallNumber() const;
    // TCallView
    double ShownCall() const override { return CallNumber(); }
    bool Browsing() const override;
    void GoToCall(double callNumber) override;
    const TCallSettings& Settings() const { return settings_; }

    // Published routines.
    void FormActivate();
    void FormDeactivate();
    void RecalcTotal();
    void UpdateOptions();
    void UpdateTabs();
    // The SLA and resources pages (callentryslas.cpp).
    void FindCallSLAs();
    void LoadCallResources();
    void SLAGridMouseUp(int row, int column);
    void SLAGridDblClick();
    void navResources(TswEventButton button);
    // Reads the call and its actions again (after another window changed
    // them) and updates the commands.
    void RefreshCall() override;

    // The call shown may be edited: an open call, with the rights to edit
    // calls and add actions, whose change project does not lock it.
    bool CallEditable();

    // Writes a change to the call shown as the user's edit is written: the
    // call's record lock is taken (refused while another user edits it),
    // `change` is made to the row, and the navigator saves it with its
    // rules and audit line, `alongside` running in the save's transaction.
    // False when it was refused or failed (the reason has been shown).
    bool SaveChange(const std::function<void(TOEDataSet& call)>& change,
                    const std::function<void()>& alongside);

    void BtnCloseCallClick();
    // Shows the "Forward Call" dialog; reads the call again once it forwarded.
    void BtnForwardCallClick();
    void BitBtn3Click();
    void sbRemoteClick();
    void sbSolverClick();
    void sbClientInfoClick();
    void SpeedButton1Click();
    void ActionsGridDblClick();
    void FilesGridDblClick();

Q_SIGNALS:
    // A call was saved or closed here (the main window's open-call count).
    void CallsChanged();

protected:
    // Reads the rights, shows the call asked for (else the newest) and
    // activates the window.
    void FirstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building (callentry.cpp).
    void BuildControls();
    void BuildLookups();
    void SetUpData();
    void SetUpNavigators();
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMdiSubWindow* SubWindow() const;

    // Saving (callentrysave.cpp).
    void swDBNavigatorAfterValidate();
    void swDBNavigatorAfterPost();
    void NotifyCallsChanged();
    // The navigator's write of the call, `post` being the row's.
    void WriteCall(const std::function<void()>& post);
    void AskToClose();
    // Runs `work` holding the call's record lock, as an edit holds it; false,
    // with the navigator's refusal shown, when another user holds the call.
    bool WithCallLocked(const std::function<void()>& work);

    // Reacting to the call (callentryoptions.cpp).
    void CallsDataChange();
    void CallsStateChange();
    void TCallsAfterInsert();
    void OCallsAfterEdit();
    void FocusFirstField();
    void CheckBirthday();
    void ContactLeft();
    void UpdateMainMenu();
    void ActionsChanged();
    void FilesStateChange();
    void SetUpResourcesPage();
    void ResourcesChanged();

    TCallWindowHost& host_;
    TCallSettings settings_;
    bool active_ = false;
    bool insertOnActivate_ = false;
    bool openOnShow_ = false;
    double openNumber_ = 0;
    double shownNumber_ = -1;
    QString shownContact_;
    int lastState_ = TOEDataSet::dsInactive;
    // The close question of this save.
    bool closeAsked_ = false;
    bool closeWanted_ = false;
    bool closeQuestion_ = true;  // off while the window writes its own change
    // The resolution and close date as stored when this edit began (null
    // for a new call): the close question is asked only when the edit
    // changed them, and Cancel puts them back.
    QVariant storedResolution_;
    QVariant storedCloseDate_;
    // A contact typed into the contact box is checked for a birthday once
    // the user leaves the box.
    bool birthdayPending_ = false;
    QDateTime closeDate_;              // the close date typed before the Close Call dialog
    std::function<void()> alongside_;  // written with the call by SaveChange
};
