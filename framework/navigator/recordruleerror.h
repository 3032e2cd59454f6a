// TRecordRuleError: a write, edit or delete that the record rules refuse,
// with the text to show and, where one is to blame, the field whose editor
// gets the focus.
//
//   try { rules.PostAndAudit(prepare); }
//   catch (const TRecordRuleError& e) { FocusField(e.FieldName()); ui::ShowError(e.Message()); }
#pragma once

#include <QString>
#include <stdexcept>

class TRecordRuleError : public std::runtime_error {
public:
    explicit TRecordRuleError(const QString& message, const QString& fieldName = QString(),
                              const QString& driverMessage = QString())
        : std::runtime_error(message.toStdString()),
          message_(message),
          fieldName_(fieldName),
          driverMessage_(driverMessage) {}

    QString Message() const { return message_; }
    // The field to focus; empty when none is named.
    QString FieldName() const { return fieldName_; }
    // For a reworded database error, what the driver said.
    QString DriverMessage() const { return driverMessage_; }

private:
    QString message_;
    QString fieldName_;
    QString driverMessage_;
};
