// TNullableDateEdit: a date (or date-and-time) editor that can also hold no
// date. An empty editor shows nothing; Delete or Backspace with the whole
// text selected empties it; typing a digit or stepping an empty editor starts
// from today. The zero date-time (30 December 1899) counts as no date.
//
//   TNullableDateEdit* ed = new TNullableDateEdit(parent, /*withTime=*/true);
//   ed->SetValue(QDateTime());          // empty
//   if (!ed->IsNull()) use(ed->Value());
#pragma once

#include <QDateTime>
#include <QDateTimeEdit>

class TNullableDateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TNullableDateEdit(QWidget* parent = nullptr, bool withTime = false);

    bool WithTime() const { return withTime_; }
    bool IsNull() const;
    void SetNull();
    // Invalid for no date; without time, the time of day is midnight.
    QDateTime Value() const;
    void SetValue(const QDateTime& value);

Q_SIGNALS:
    // The user changed the value (not emitted by SetValue / SetNull).
    void valueEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void stepBy(int steps) override;

private:
    void StartFromToday();
    bool setting_ = false;
    bool withTime_;
};
