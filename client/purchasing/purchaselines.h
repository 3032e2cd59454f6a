// What happens around the write of a request or order line, without a
// window: a new line's empty call and change-project numbers become 0 (a
// number typed in stays), and the audit line written once the line is
// stored.
//
//   ZeroEmptyReferences(lines);                       // before a new line is written
//   TLineAudit a = LineAudit(TLines::Request, true, "PC");
//   context.AuditEvent(a.EventId, a.Text);            // "PRPRLNAD", "Table qxprdetl added key PC"
#pragma once

#include <QString>

#include "client/purchasing/requestrules.h"

class TOEDataSet;

void ZeroEmptyReferences(TOEDataSet& line);

struct TLineAudit {
    QString EventId;
    QString Text;
};
TLineAudit LineAudit(TLines lines, bool inserted, const QString& itemCode);
