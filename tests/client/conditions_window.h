// The escalation conditions window in the running client, with the rule
// lines entered through the "Field Condition" dialog as a user would: for
// the conditions window tests and the end-to-end run through qxescal.
//
//   ConditionsWindowSession s(Backend::Sqlite);
//   TSConditions* w = s.Open();
//   ClickOn(w->swDBNavigator1->Button(snbEdit));
//   s.EnterRule(w, {"Priority %", "Between", "5", "10"});
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>
#include <memory>

#include "client/agentsetup/widgets/fieldcondition.h"
#include "client/agentsetup/widgets/sconditions.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/modalwatch.h"
#include "tests/support/userinput.h"

// What the user puts into "Field Condition": the field's alias, the
// operator's entry and the values as typed (dates for date fields).
struct RuleInput {
    QString alias;
    QString op;
    QString value1 = {};
    QString value2 = {};
    QDate date1 = {};
    QDate date2 = {};
};

class ConditionsWindowSession {
public:
    explicit ConditionsWindowSession(Backend b) : s_(b) {}
    ~ConditionsWindowSession() { Close(); }

    ClientSession& Session() { return s_; }
    THdbc& Db() { return s_.Db(); }

    // Logs ADMIN in and opens the window from its menu item.
    TSConditions* Open() {
        w_ = s_.LogIn("ADMIN", s_.Area().AdminPassword());
        w_->resize(1100, 760);
        QAction* item = FindMenuItem(w_.get(), "miEscalationConditions");
        EXPECT_TRUE(item && item->isEnabled());
        if (!item) return nullptr;
        item->trigger();
        QCoreApplication::processEvents();
        for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
            if (auto* t = qobject_cast<TSConditions*>(sub->widget())) {
                sub->resize(QSize(820, 560));
                return t;
            }
        ADD_FAILURE() << "no conditions window";
        return nullptr;
    }
    // Closes the main window, saving no change still being edited.
    void Close() {
        ui::ScriptedAnswerer answers(false);
        if (w_) w_->close();
        w_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Clicks the rule navigator's Insert; when "Field Condition" shows, fills
    // it, runs `look` on it and clicks "Save and Exit" (then "Exit without
    // saving" when it stays open). The texts of the boxes shown.
    QStringList EnterRule(TSConditions* w, const RuleInput& in,
                          const std::function<void(TFieldCondition*)>& look = {},
                          int* shown = nullptr) {
        ui::ScriptedAnswerer answers;
        auto watch = WhenModalShows<TFieldCondition>(
            [&](TFieldCondition* d) {
                d->ChooseField(in.alias);
                d->ChooseOperator(in.op);
                Fill(d, d->EdValue1, d->RefValue1, d->DateValue1, in.value1, in.date1);
                Fill(d, d->EdValue2, d->RefValue2, d->DateValue2, in.value2, in.date2);
                if (look) look(d);
                ClickOn(d->SBSave);
                if (d->isVisible()) ClickOn(d->SpeedButton4);
            },
            shown);
        ClickOn(w->navConDet->Button(snbInsert));
        watch.Stop();
        return answers.Texts();
    }

private:
    static void Fill(TFieldCondition* d, QLineEdit* edit, THKWDBReference* reference,
                     TNullableDateEdit* date, const QString& text, const QDate& day) {
        if (edit->isVisibleTo(d)) {
            edit->setFocus();
            edit->setCursorPosition(0);
            TypeText(edit, text);
        } else if (reference->isVisibleTo(d)) {
            TypeText(reference->CodeBox(), text);
        } else if (date->isVisibleTo(d) && day.isValid()) {
            date->SetValue(QDateTime(day, QTime(0, 0)));
        }
    }

    ClientSession s_;
    std::unique_ptr<TMainScreen> w_;
};
