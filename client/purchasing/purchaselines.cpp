/*
 * Zeroes a line's blank call and change-project numbers, and builds the audit event id and text
 * for an added or edited request or order line.
 */
#include "client/purchasing/purchaselines.h"

#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

void ZeroEmptyReferences(TOEDataSet& line) {
    for (const char* column : {"callnumber", "cmnumber"}) {
        TField* f = line.FindField(QString::fromLatin1(column));
        // A column the data set lacks is skipped. Null and all-blank values become 0, while any
        // other value stays.
        if (f && (f->IsNull() || f->AsString().trimmed().isEmpty())) f->SetValue(0);
    }
}

TLineAudit LineAudit(TLines lines, bool inserted, const QString& itemCode) {
    const bool request = lines == TLines::Request;
    return {QLatin1String(request ? "PRPRLN" : "PRPOLN") + QLatin1String(inserted ? "AD" : "ED"),
            QStringLiteral("Table ") + QLatin1String(request ? "qxprdetl" : "qxpodetl") +
                QLatin1String(inserted ? " added key " : " edited key ") + itemCode};
}
