/*
 * Edits the standard problems of the major and minor call type picked in two combo boxes, and each
 * problem's weighted links to resolutions. Choosing a major reloads the minor list; choosing
 * either type reloads the problems through UpDateStdProbs. The current row of the minor data set
 * supplies both codes: for the problem filter, for new problems and for allowing edits. Links are
 * added only through the picker, which offers only resolutions that are not yet linked, and are
 * posted through the link navigator.
 */
#include "client/knowledge/stdprb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "client/knowledge/knowledgebase.h"
#include "client/knowledge/knowledgenavigators.h"
#include "client/knowledge/resl_pop.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "ui_stdprb.h"

TfrmStdProblems::TfrmStdProblems(TLoginContext& context, QWidget* parent)
    : QWidget(parent),
      OCallTypeMajor(&context.Db()),
      OCallTypeMinor(&context.Db()),
      TStdProb(&context.Db()),
      TStdReslLink(&context.Db()),
      context_(context) {
    Ui::frmStdProblems form;
    form.setupUi(this);
    RxDBLookupCombo2 = form.RxDBLookupCombo2;
    RxDBLookupCombo1 = form.RxDBLookupCombo1;
    swdbnavigator1 = form.swdbnavigator1;
    swdbnavigator2 = form.swdbnavigator2;
    EditCode = form.EditCode;
    EditDesc = form.EditDesc;
    PageControl1 = form.PageControl1;
    DBGrid1 = form.DBGrid1;
    SpeedButton1 = form.SpeedButton1;

    OCallTypeMajor.SetSQL(QStringLiteral("select * from qxptmajr order by code"));
    OCallTypeMinor.SetSQL(
        QStringLiteral("select * from qxptminr where maj_code = :code order by code"));
    TStdProb.SetSQL(
        QStringLiteral("select * from qxstdprb where mincode = :mincode and majcode = :majcode "
                       "order by code"));
    TStdProb.SetUpdateTarget(QStringLiteral("qxstdprb"), {QStringLiteral("code")});
    TStdReslLink.SetSQL(QStringLiteral(
        "select qxprlink.pcode, qxprlink.rcode, qxprlink.confidence, qxrslhed.resldesc "
        "from qxprlink left outer join qxrslhed on qxrslhed.code = qxprlink.rcode "
        "where qxprlink.pcode = :code order by qxprlink.confidence desc, qxprlink.rcode"));
    TStdReslLink.SetUpdateTarget(QStringLiteral("qxprlink"),
                                 {QStringLiteral("pcode"), QStringLiteral("rcode")});
    StdProb.setObjectName(QStringLiteral("StdProb"));
    StdProb.SetDataSet(&TStdProb);
    StdReslLink.setObjectName(QStringLiteral("StdReslLink"));
    StdReslLink.SetDataSet(&TStdReslLink);

    TFieldBinding::Bind(EditCode, &StdProb, QStringLiteral("code"));
    TFieldBinding::Bind(EditDesc, &StdProb, QStringLiteral("probdesc"));
    KeepUpperCase(EditCode);
    // A new problem is of the chosen call type.
    TStdProb.AfterInsert = [this](TOEDataSet& d) {
        // Both codes come from the current minor row, so a new problem matches the filter
        // UpDateStdProbs used; the insert guard below keeps them from being empty.
        d.FieldByName(QStringLiteral("majcode")).SetAsString(CurrentMinor("maj_code"));
        d.FieldByName(QStringLiteral("mincode")).SetAsString(CurrentMinor("code"));
    };

    SetUpRecordNavigator(swdbnavigator1, this, &StdProb, QStringLiteral("CASP"), EditCode,
                         EditDesc);
    // Problems are added and changed for a chosen major and minor type only.
    swdbnavigator1->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        // Leaving go unchanged lets the button proceed, and buttons other than insert and edit are
        // not blocked here.
        if ((b == snbInsert || b == snbEdit) && !BothCodes()) go = false;
    };

    SetUpLineNavigator(swdbnavigator2, this, &StdReslLink, QStringLiteral("CASPLK"), &StdProb,
                       QStringLiteral("pcode"));
    swdbnavigator2->DoRefCheckOnDelete = true;
    swdbnavigator2->DisplayColumns = {QStringLiteral("resldesc")};
    // A link is added through the picker, not typed.
    swdbnavigator2->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b != snbInsert) return;
        // Setting go to false stops the navigator's own insert, so only swdbnavigator2InsertClick
        // adds a link row.
        go = false;
        swdbnavigator2InsertClick();
    };

    DBGrid1->SetColumns(
        {{QStringLiteral("confidence"), QStringLiteral("% Confidence"), 90, TGridColumn::Number,
          true},
         {QStringLiteral("rcode"), QStringLiteral("Code"), 90},
         {QStringLiteral("resldesc"), QStringLiteral("Resolution/Procedure Description"), -1}});
    // Confidence is the grid's edit column; rcode and resldesc are filled by the picker and the
    // join.
    DBGrid1->SetEditColumn(QStringLiteral("confidence"));
    DBGrid1->SetDataSource(&StdReslLink);

    swdbnavigator1->Loaded();
    swdbnavigator2->Loaded();

    // Changes of state, opening or closing, and scrolling all rerun StdProbStateChange, so the
    // type lists and the link navigator follow whether a problem exists and whether it is being
    // edited.
    connect(&StdProb, &TDataSource::stateChanged, this, &TfrmStdProblems::StdProbStateChange);
    connect(&StdProb, &TDataSource::activeChanged, this, &TfrmStdProblems::StdProbStateChange);
    connect(&StdProb, &TDataSource::scrolled, this, &TfrmStdProblems::StdProbStateChange);
    connect(RxDBLookupCombo2, &QComboBox::activated, this,
            &TfrmStdProblems::RxDBLookupCombo2Change);
    connect(RxDBLookupCombo1, &QComboBox::activated, this,
            &TfrmStdProblems::RxDBLookupCombo1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);

    // The majors are read once into the combo, with each code kept as item data. The set is then
    // put back on its first row to match index 0, and the change handler is called directly, since
    // setCurrentIndex does not emit activated.
    OCallTypeMajor.Open();
    for (OCallTypeMajor.First(); !OCallTypeMajor.Eof(); OCallTypeMajor.Next())
        RxDBLookupCombo2->addItem(
            OCallTypeMajor.FieldByName(QStringLiteral("descmajr")).AsString().trimmed(),
            OCallTypeMajor.FieldByName(QStringLiteral("code")).AsString().trimmed());
    OCallTypeMajor.First();
    RxDBLookupCombo2->setCurrentIndex(OCallTypeMajor.IsEmpty() ? -1 : 0);
    RxDBLookupCombo2Change();
}

QString TfrmStdProblems::CurrentMinor(const char* field) const {
    auto& minors = const_cast<TOEDataSet&>(OCallTypeMinor);
    // Empty when the major has no minor types, which callers treat as no call type chosen.
    if (!minors.Active() || minors.IsEmpty()) return QString();
    // maj_code on the minor row gives the major, so both codes come from the same row and pair up.
    return minors.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}

bool TfrmStdProblems::BothCodes() const {
    return !CurrentMinor("code").isEmpty() && !CurrentMinor("maj_code").isEmpty();
}

void TfrmStdProblems::FillMinors() {
    // Rebuilds the minor list from the open set, then rewinds the set so its current row matches
    // index 0 in the combo; with no minors the combo has no selection.
    RxDBLookupCombo1->clear();
    for (OCallTypeMinor.First(); !OCallTypeMinor.Eof(); OCallTypeMinor.Next())
        RxDBLookupCombo1->addItem(
            OCallTypeMinor.FieldByName(QStringLiteral("descminr")).AsString().trimmed(),
            OCallTypeMinor.FieldByName(QStringLiteral("code")).AsString().trimmed());
    OCallTypeMinor.First();
    RxDBLookupCombo1->setCurrentIndex(OCallTypeMinor.IsEmpty() ? -1 : 0);
}

void TfrmStdProblems::RxDBLookupCombo2Change() {
    const QString major = RxDBLookupCombo2->currentData().toString();
    if (!major.isEmpty()) OCallTypeMajor.Locate(QStringLiteral("code"), major);
    // Minors are reloaded for any major, including an empty code, so the minor list follows the
    // major list.
    OCallTypeMinor.Close();
    OCallTypeMinor.ParamByName(QStringLiteral("code")) = major;
    OCallTypeMinor.Open();
    FillMinors();
    UpDateStdProbs();
}

void TfrmStdProblems::RxDBLookupCombo1Change() {
    const QString minor = RxDBLookupCombo1->currentData().toString();
    // UpDateStdProbs reads the current minor row, so the row is moved to the picked code before
    // the reload.
    if (!minor.isEmpty()) OCallTypeMinor.Locate(QStringLiteral("code"), minor);
    UpDateStdProbs();
}

void TfrmStdProblems::UpDateStdProbs() {
    const QString minor = CurrentMinor("code");
    const QString major = CurrentMinor("maj_code");
    // Skipped when the current problem already has this pair, so picking the same type again keeps
    // the position. Example: picking A/M1 again while problem P7 of A/M1 is current leaves P7
    // current. An empty problem list is always reopened.
    if (TStdProb.Active() && !TStdProb.IsEmpty() &&
        TStdProb.FieldByName(QStringLiteral("mincode")).AsString().trimmed() == minor &&
        TStdProb.FieldByName(QStringLiteral("majcode")).AsString().trimmed() == major)
        return;
    // With both codes the problems reopen at their first row; with either code missing, problems
    // and links are closed so nothing of the previous type stays shown.
    if (!minor.isEmpty() && !major.isEmpty()) {
        TStdProb.Close();
        TStdProb.ParamByName(QStringLiteral("mincode")) = minor;
        TStdProb.ParamByName(QStringLiteral("majcode")) = major;
        StdProb.Open();
        StdProb.First();
    } else {
        StdProb.Close();
        StdReslLink.Close();
    }
    StdProbStateChange();
}

void TfrmStdProblems::StdProbStateChange() {
    // While a problem is being edited, both type lists are disabled so the filter cannot change
    // under the edited row. The link navigator also needs an open problem set that has rows.
    const bool editing = TStdProb.Editing();
    RxDBLookupCombo1->setEnabled(!editing);
    RxDBLookupCombo2->setEnabled(!editing);
    swdbnavigator2->setEnabled(!editing && TStdProb.Active() && !TStdProb.IsEmpty());
}

void TfrmStdProblems::swdbnavigator2InsertClick() {
    if (!TStdProb.Active() || TStdProb.IsEmpty() || !TStdReslLink.Active()) return;
    const QString problem = TStdProb.FieldByName(QStringLiteral("code")).AsString().trimmed();
    // The picker is offered only resolutions not yet linked to this problem, so a duplicate link
    // cannot be picked from it.
    TResolutionsPopup popup(TKnowledgeBase(context_.Db()).UnlinkedResolutions(problem), this);
    if (popup.exec() != QDialog::Accepted || popup.PickedCode.isEmpty()) return;
    StdReslLink.Insert();
    TStdReslLink.FieldByName(QStringLiteral("pcode")).SetAsString(problem);
    TStdReslLink.FieldByName(QStringLiteral("rcode")).SetAsString(popup.PickedCode);
    TStdReslLink.FieldByName(QStringLiteral("confidence")).SetAsInteger(popup.PickedConfidence);
    StdReslLink.Notify();
    // The row is posted by clicking the navigator's post button instead of posting the data set
    // directly, so the navigator handles it as it would a post by the user.
    swdbnavigator2->ClickButton(snbPost);
    // If the set is still in edit state after the post, the post did not go through.
    if (TStdReslLink.Editing()) {
        // Refused: nothing is added.
        swdbnavigator2->ClickButton(snbCancel);
        return;
    }
    // Written only after a successful post. Example: problem P1 and resolution R2 give "Prob/Res
    // Link P1/R2 added".
    context_.AuditEvent(QStringLiteral("CASPLKAD"), QStringLiteral("Prob/Res Link ") + problem +
                                                        QStringLiteral("/") + popup.PickedCode +
                                                        QStringLiteral(" added"));
    StdReslLink.Refresh();  // with the resolution's description
    // Refresh may move the current row, so the new link is found again by its code and the grid is
    // told of the move.
    if (TStdReslLink.Locate(QStringLiteral("rcode"), popup.PickedCode)) StdReslLink.Notify();
    DBGrid1->Rebuild();
}
