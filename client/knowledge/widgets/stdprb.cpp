/*
 * Maintains standard problems filtered by a chosen major and minor call type, along with each
 * problem's confidence-weighted links to resolutions. The major list is filled on first show.
 * Choosing a major reopens and refills the minors for it, and choosing either type reloads the
 * problems through UpDateStdProbs. The current row of OCallTypeMinor supplies both codes to the
 * filter, to new problems and to the insert and edit guard. Links are added only through
 * TResolutionsPopup, then posted through the line navigator and audited. The two type lists and
 * the link navigator are disabled while a problem is being edited.
 */
#include "client/knowledge/widgets/stdprb.h"

#include <QComboBox>
#include <QPushButton>

#include "client/knowledge/knowledgebase.h"
#include "client/knowledge/knowledgerows.h"
#include "client/knowledge/widgets/resl_pop.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"

TfrmStdProblems::TfrmStdProblems(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      OCallTypeMajor(&context.Db()),
      OCallTypeMinor(&context.Db()),
      TStdProb(&context.Db()),
      TStdReslLink(&context.Db()) {
    setupUi(this);
    PrepareMajorTypeChoices(OCallTypeMajor);
    PrepareMinorTypeChoices(OCallTypeMinor);
    PrepareStandardProblems(TStdProb);
    PrepareProblemLinks(TStdReslLink);
    StdProb.setObjectName(QStringLiteral("StdProb"));
    StdProb.SetDataSet(&TStdProb);
    StdReslLink.setObjectName(QStringLiteral("StdReslLink"));
    StdReslLink.SetDataSet(&TStdReslLink);
    BindFields(&StdProb, {{EditCode, "code"}, {EditDesc, "probdesc"}});
    KeepUpperCase(EditCode);
    // A new problem is of the chosen call type.
    TStdProb.AfterInsert = [this](TOEDataSet& d) {
        // Both codes come from the current minor row, whose maj_code column holds its major. If
        // the minors are closed or empty, CurrentMinor returns an empty string and both fields are
        // set empty.
        d.FieldByName(QStringLiteral("majcode")).SetAsString(CurrentMinor("maj_code"));
        d.FieldByName(QStringLiteral("mincode")).SetAsString(CurrentMinor("code"));
    };
    DBGrid1->SetColumns(
        {{QStringLiteral("confidence"), QStringLiteral("% Confidence"), 90, TGridColumn::Number,
          true},
         {QStringLiteral("rcode"), QStringLiteral("Code"), 90},
         {QStringLiteral("resldesc"), QStringLiteral("Resolution/Procedure Description"), -1}});
    DBGrid1->SetEditColumn(QStringLiteral("confidence"));
    DBGrid1->SetDataSource(&StdReslLink);
    SetUpNavigators();

    // State changes, open and close, and scrolling all rerun the enabling. As a result, the link
    // navigator follows whether there is a current, unedited problem.
    connect(&StdProb, &TDataSource::stateChanged, this, &TfrmStdProblems::StdProbStateChange);
    connect(&StdProb, &TDataSource::activeChanged, this, &TfrmStdProblems::StdProbStateChange);
    connect(&StdProb, &TDataSource::scrolled, this, &TfrmStdProblems::StdProbStateChange);
    ConnectReporting(RxDBLookupCombo2, &QComboBox::activated, this,
                     &TfrmStdProblems::RxDBLookupCombo2Change);
    ConnectReporting(RxDBLookupCombo1, &QComboBox::activated, this,
                     &TfrmStdProblems::RxDBLookupCombo1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
}

TfrmStdProblems::~TfrmStdProblems() { DeleteControls(); }

void TfrmStdProblems::SetUpNavigators() {
    TNavigatorSetup problems = RecordNavigator(QStringLiteral("CASP"), EditCode, EditDesc);
    problems.Audit = problems.Locks = problems.ConfirmOnExit = problems.FormKeys = false;
    Configure(swdbnavigator1, &StdProb, problems);
    // Problems are added and changed for a chosen major and minor type only.
    swdbnavigator1->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        // BothCodes looks at the current minor row. Setting go to false stops the navigator's own
        // Insert or Edit.
        if ((b == snbInsert || b == snbEdit) && !BothCodes()) go = false;
    };

    TNavigatorSetup links =
        LineNavigator(QStringLiteral("CASPLK"), &StdProb, QStringLiteral("pcode"));
    links.RefCheckOnDelete = true;
    Configure(swdbnavigator2, &StdReslLink, links);
    swdbnavigator2->DisplayColumns = {QStringLiteral("resldesc")};
    // A link is added through the picker, not typed.
    swdbnavigator2->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b != snbInsert) return;
        go = false;
        swdbnavigator2InsertClick();
    };
    swdbnavigator1->Loaded();
    swdbnavigator2->Loaded();
}

void TfrmStdProblems::FirstShow() {
    OCallTypeMajor.Open();
    // Each item shows the trimmed description and carries the trimmed code as its data, which
    // RxDBLookupCombo2Change reads back.
    for (OCallTypeMajor.First(); !OCallTypeMajor.Eof(); OCallTypeMajor.Next())
        RxDBLookupCombo2->addItem(
            OCallTypeMajor.FieldByName(QStringLiteral("descmajr")).AsString().trimmed(),
            OCallTypeMajor.FieldByName(QStringLiteral("code")).AsString().trimmed());
    OCallTypeMajor.First();
    // The first major is selected and handled at once, so the minors and problems load without
    // user action. With no majors, nothing is selected and the minors are opened for an empty
    // code.
    RxDBLookupCombo2->setCurrentIndex(OCallTypeMajor.IsEmpty() ? -1 : 0);
    RxDBLookupCombo2Change();
}

QString TfrmStdProblems::CurrentMinor(const char* field) const {
    // The const_cast lets this const helper call FieldByName; it only reads the current row.
    auto& minors = const_cast<TOEDataSet&>(OCallTypeMinor);
    // Closed or empty minors give an empty string. BothCodes and UpDateStdProbs read that as no
    // type chosen.
    if (!minors.Active() || minors.IsEmpty()) return QString();
    return minors.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}

bool TfrmStdProblems::BothCodes() const {
    return !CurrentMinor("code").isEmpty() && !CurrentMinor("maj_code").isEmpty();
}

void TfrmStdProblems::FillMinors() {
    RxDBLookupCombo1->clear();
    for (OCallTypeMinor.First(); !OCallTypeMinor.Eof(); OCallTypeMinor.Next())
        RxDBLookupCombo1->addItem(
            OCallTypeMinor.FieldByName(QStringLiteral("descminr")).AsString().trimmed(),
            OCallTypeMinor.FieldByName(QStringLiteral("code")).AsString().trimmed());
    // Rewound to the first row so the dataset's current row matches the list's selection at index
    // 0.
    OCallTypeMinor.First();
    RxDBLookupCombo1->setCurrentIndex(OCallTypeMinor.IsEmpty() ? -1 : 0);
}

void TfrmStdProblems::RxDBLookupCombo2Change() {
    const QString major = RxDBLookupCombo2->currentData().toString();
    // Locate moves the major set onto the chosen code. An empty code, meaning nothing is selected,
    // leaves it where it is.
    if (!major.isEmpty()) OCallTypeMajor.Locate(QStringLiteral("code"), major);
    OCallTypeMinor.Close();
    // The minors are reopened filtered by the major code, so the minor list holds the chosen
    // major's types.
    OCallTypeMinor.ParamByName(QStringLiteral("code")) = major;
    OCallTypeMinor.Open();
    FillMinors();
    UpDateStdProbs();
}

void TfrmStdProblems::RxDBLookupCombo1Change() {
    const QString minor = RxDBLookupCombo1->currentData().toString();
    // Moving the minor set's cursor is what changes the type pair that UpDateStdProbs reads.
    if (!minor.isEmpty()) OCallTypeMinor.Locate(QStringLiteral("code"), minor);
    UpDateStdProbs();
}

void TfrmStdProblems::UpDateStdProbs() {
    const QString minor = CurrentMinor("code");
    const QString major = CurrentMinor("maj_code");
    // No reload happens when the current problem row already has the chosen pair. For example,
    // with major HW and minor PRN, a current row of HW/PRN returns early. An empty or closed
    // problem set always reloads.
    if (TStdProb.Active() && !TStdProb.IsEmpty() &&
        TStdProb.FieldByName(QStringLiteral("mincode")).AsString().trimmed() == minor &&
        TStdProb.FieldByName(QStringLiteral("majcode")).AsString().trimmed() == major)
        return;
    // Both codes are needed to load. With either one missing, the problems and links are closed so
    // no rows of another type stay on screen.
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
    // Rerun so the type lists and link navigator match whichever branch ran.
    StdProbStateChange();
}

void TfrmStdProblems::StdProbStateChange() {
    // While the problem set is editing, both type lists are locked so the filter cannot change
    // under an unsaved row. Links also need an open problem set with a row.
    const bool editing = TStdProb.Editing();
    RxDBLookupCombo1->setEnabled(!editing);
    RxDBLookupCombo2->setEnabled(!editing);
    swdbnavigator2->setEnabled(!editing && TStdProb.Active() && !TStdProb.IsEmpty());
}

void TfrmStdProblems::swdbnavigator2InsertClick() {
    // Needs a current problem and an open link set. The picker offers only resolutions not yet
    // linked to this problem.
    if (!TStdProb.Active() || TStdProb.IsEmpty() || !TStdReslLink.Active()) return;
    const QString problem = TStdProb.FieldByName(QStringLiteral("code")).AsString().trimmed();
    TResolutionsPopup popup(TKnowledgeBase(Context().Db()).UnlinkedResolutions(problem), this);
    // Cancel or an empty pick adds nothing.
    if (popup.exec() != QDialog::Accepted || popup.PickedCode.isEmpty()) return;
    StdReslLink.Insert();
    TStdReslLink.FieldByName(QStringLiteral("pcode")).SetAsString(problem);
    TStdReslLink.FieldByName(QStringLiteral("rcode")).SetAsString(popup.PickedCode);
    TStdReslLink.FieldByName(QStringLiteral("confidence")).SetAsInteger(popup.PickedConfidence);
    StdReslLink.Notify();
    // The post goes through the navigator, which was set to validate and check rights. A set still
    // editing afterwards means the post was refused.
    swdbnavigator2->ClickButton(snbPost);
    if (TStdReslLink.Editing()) {
        // Refused: nothing is added.
        swdbnavigator2->ClickButton(snbCancel);
        return;
    }
    // Reached only after a successful post. For example, problem P1 and resolution R7 are logged
    // as "Prob/Res Link P1/R7 added".
    Context().AuditEvent(QStringLiteral("CASPLKAD"), QStringLiteral("Prob/Res Link ") + problem +
                                                         QStringLiteral("/") + popup.PickedCode +
                                                         QStringLiteral(" added"));
    StdReslLink.Refresh();  // with the resolution's description
    // After the refresh, the new link is found again by its rcode and made current before the grid
    // is rebuilt.
    if (TStdReslLink.Locate(QStringLiteral("rcode"), popup.PickedCode)) StdReslLink.Notify();
    DBGrid1->Rebuild();
}
