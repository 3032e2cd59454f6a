// The major call types (qxptmajr) as a maintenance window edits them, for the
// navigator and main-window tests: the code and description editors over the
// record navigator navMain, which checks rights (CAMSMA), takes record locks,
// validates, asks before the window closes with unsaved changes and takes the
// window's keys. A test adds what else its window needs (a name, a host,
// pages below), then loads the navigator and opens the list:
//
//   TMajorTypesWindow w(db);
//   w.navMain->SetHost(host);
//   w.navMain->Loaded();
//   w.majorSource.Open();
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "framework/navigator/visiblebuttons.h"
#include "platform/odbc/dataset.h"

class QLineEdit;
class THdbc;
class Tswdbnavigator;

class TMajorTypesWindow : public QWidget {
public:
    explicit TMajorTypesWindow(THdbc& db, QWidget* parent = nullptr);

    // Whether navMain shows, and lets the user press, button `b`.
    bool Shown(TswEventButton b) const;
    bool Enabled(TswEventButton b) const;

    TOEDataSet majors;
    TDataSource majorSource;
    QLineEdit* EdCode;
    QLineEdit* EdDesc;
    Tswdbnavigator* navMain;
};
