/*
 * Keeps the major and minor pages of a tab widget in step with two data sources. Once constructed,
 * the object re-runs Update on each state change of either source, hiding a level's page by right
 * or while the other level is being edited. It re-runs PageChanged on each tab change, showing
 * only the navigator of the page on screen. Start selects the rights' start page and runs both.
 */
#include "client/reference/widgets/majorminorpages.h"

#include <QLineEdit>
#include <QTabWidget>

#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/reservedpages.h"

TMajorMinorPages::TMajorMinorPages(const TParts& parts, const TCallTypePages& rights,
                                   QObject* parent)
    : QObject(parent), parts_(parts), rights_(rights) {
    connect(parts_.Pages, &QTabWidget::currentChanged, this, &TMajorMinorPages::PageChanged);
    connect(parts_.Majors, &TDataSource::stateChanged, this, &TMajorMinorPages::Update);
    connect(parts_.Minors, &TDataSource::stateChanged, this, &TMajorMinorPages::Update);
}

void TMajorMinorPages::Start() {
    // The page is selected before Update so that PageChanged sees the page actually on screen.
    parts_.Pages->setCurrentIndex(rights_.StartPage());
    Update();
    PageChanged();
}

void TMajorMinorPages::PageChanged() {
    const int page = PageOnScreen(parts_.Pages);
    parts_.MajorNavigator->setVisible(page == TCallTypePages::Majors);
    parts_.MinorNavigator->setVisible(page == TCallTypePages::Minors);
}

void TMajorMinorPages::Update() {
    // For example, with a minor in edit the majors page is shown only if MajorsVisible(true)
    // allows it.
    ShowReservedPages(parts_.Pages,
                      {{parts_.MajorPage, rights_.MajorsVisible(parts_.Minors->Editing())},
                       {parts_.MinorPage, rights_.MinorsVisible(parts_.Majors->Editing())}});
}

void BindMajorMinorEdits(TDataSource* majors, TDataSource* minors, const TMajorMinorEdits& edits) {
    // Codes are kept in capitals before they are bound.
    KeepUpperCase(edits.MajorCode);
    KeepUpperCase(edits.MinorCode);
    BindFields(majors, {{edits.MajorCode, "code"}, {edits.MajorDesc, "descmajr"}});
    BindFields(minors, {{edits.MinorCode, "code"}, {edits.MinorDesc, "descminr"}});
}
