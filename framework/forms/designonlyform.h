// A record dialog registered by class name only so that it can be designed:
// by name it is made over a closed data set of its own (it shows no record),
// which lives as long as the dialog.
//
//   RegisterDesignOnlyForm("TfrmCallAction", [&host](QWidget* p, TLoginContext& c,
//                                                     TDataSource* s) -> QWidget* {
//       return new TfrmCallAction(c, s, nullptr, p, &host);
//   });
#pragma once

#include <QObject>
#include <QWidget>
#include <memory>

#include "framework/databinding/datasource.h"
#include "framework/forms/formregistry.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/dataset.h"

template <class Make>
bool RegisterDesignOnlyForm(const char* className, Make make) {
    return RegisterFormClass(QString::fromLatin1(className),
                             TFormFactory([make](QWidget* parent, TLoginContext& context) {
                                 auto rows = std::make_shared<TOEDataSet>(&context.Db());
                                 auto* source = new TDataSource(rows.get());
                                 QWidget* dialog = make(parent, context, source);
                                 source->setParent(dialog);
                                 QObject::connect(dialog, &QObject::destroyed, [rows] {});
                                 return dialog;
                             }));
}
