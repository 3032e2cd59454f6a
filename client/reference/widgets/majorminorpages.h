// The two pages of a window of major types and the minor types of the
// current major (call types, change types): each page shown by the user's
// right (TCallTypePages), the other level's page hidden while one level is
// edited, and only the navigator of the page on screen shown.
//
//   pages_ = new TMajorMinorPages({PageControl1, tsMajor, tsMinor, navMajor, navMinor,
//                                  &Majors, &Minors}, rights, this);
//   pages_->Start();   // when the window is shown
#pragma once

#include <QObject>

#include "client/reference/calltypepages.h"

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
