// The outgoing-message queue (qxoutmes) as the message viewer reads it: by
// message number, every row or one user's (messages to client contacts
// have no user), and the user codes to choose from.
//
//   PrepareMessageQueue(rows, "JSMITH");   // "" for every row
//   rows.Open();
#pragma once

#include <QString>
#include <QStringList>

class THdbc;
class TOEDataSet;

void PrepareMessageQueue(TOEDataSet& rows, const QString& userCode);
// Every user code, in code order.
QStringList MessageQueueUsers(THdbc& db);
