// A second user of the data area on a connection of its own, beside the
// main window's: a window built on Context works as another quenrix would.
//
//   OtherConnection other(s_.Area());
//   auto fresh = other.Show<TSPurchaseRequest>(QSize(1150, 640));
#pragma once

#include <QCoreApplication>
#include <QSize>
#include <memory>

#include "framework/app/clock.h"
#include "framework/login/logincontext.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/dataarea.h"

struct OtherConnection {
    explicit OtherConnection(TestDataArea& area, const QString& user = QStringLiteral("ADMIN"))
        : Db(area.Connect()), Context(*Db, TSqlDialect::ForKind(area.Kind()), Clock) {
        Context.UserCode = user;
        Context.IsAdmin = true;
    }
    // A module window of class W on this connection, shown on its own.
    template <class W>
    std::unique_ptr<W> Show(QSize size) {
        auto w = std::make_unique<W>(Context, nullptr);
        w->resize(size);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    std::unique_ptr<THdbc> Db;
    TClock Clock;
    TLoginContext Context;
};
