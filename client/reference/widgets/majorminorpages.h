// The two pages of a window of major types and the minor types of the
// current major (call types, change types): each page shown by the user's
// right (TCallTypePages), the other level's page hidden while one level is
// edited, and only the navigator of the page on screen shown; and the
// code and description edits of both levels.
//
//   BindMajorMinorEdits(&Majors, &Minors, {EdMajCode, EdMajDesc, EdMinCode, EdMinDesc});
//   pages_ = new TMajorMinorPages({PageControl1, tsMajor, tsMinor, navMajor, navMinor,
//                                  &Majors, &Minors}, rights, this);
//   pages_->Start();   // when the window is shown
#pragma once

#include <QObject>

#include "client/reference/calltypepages.h"

class QLineEdit;
class QTabWidget;
class QWidget;
class TDataSource;
class Tswdbnavigator;

class TMajorMinorPages : public QObject {
    Q_OBJECT
public:
    struct TParts {
        QTabWidget* Pages;
        QWidget* MajorPage;
        QWidget* MinorPage;
        Tswdbnavigator* MajorNavigator;
        Tswdbnavigator* MinorNavigator;
        TDataSource* Majors;
        TDataSource* Minors;
    };
    TMajorMinorPages(const TParts& parts, const TCallTypePages& rights, QObject* parent);

    // Opens on the page the user's rights start on.
    void Start();
    // Only the navigator of the page on screen is shown.
    void PageChanged();
    // The pages by right and by what is being edited.
    void Update();

private:
    TParts parts_;
    TCallTypePages rights_;
};

// The code and description edits of both levels: codes kept in capitals,
// bound to "code" and "descmajr" of the majors, "code" and "descminr" of
// the minors.
struct TMajorMinorEdits {
    QLineEdit* MajorCode;
    QLineEdit* MajorDesc;
    QLineEdit* MinorCode;
    QLineEdit* MinorDesc;
};
void BindMajorMinorEdits(TDataSource* majors, TDataSource* minors, const TMajorMinorEdits& edits);
