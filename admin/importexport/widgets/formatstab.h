// TFormatsTab: the "Formats" tab of the transfer wizards' advanced
// parameters: the date order, the date, time and decimal characters, four-
// digit years and leading zeroes. Load and Store take any setting with the
// members dateOrder, leadingZeroes, fourDigits, dateSeparator, timeSeparator
// and decimalSeparator; a separator left empty keeps the setting's.
#pragma once

#include <QWidget>

#include "ui_formatstab.h"

class TFormatsTab : public QWidget, public Ui::TFormatsTab {
    Q_OBJECT
public:
    explicit TFormatsTab(QWidget* parent = nullptr);

    template <class Setting>
    void Load(const Setting& s) {
        const QSignalBlocker block(this);
        loading_ = true;
        CBoxDateOrder->setCurrentIndex(s.dateOrder >= 0 && s.dateOrder <= 5 ? s.dateOrder : 0);
        EdtDateSep->setText(OneChar(s.dateSeparator));
        EdtTimeSep->setText(OneChar(s.timeSeparator));
        EdtDecimal->setText(OneChar(s.decimalSeparator));
        CBoxFourDigits->setChecked(s.fourDigits);
        CBoxLeadingZeroes->setChecked(s.leadingZeroes);
        loading_ = false;
    }
    template <class Setting>
    void Store(Setting& s) const {
        s.dateOrder = CBoxDateOrder->currentIndex();
        s.fourDigits = CBoxFourDigits->isChecked();
        s.leadingZeroes = CBoxLeadingZeroes->isChecked();
        FirstChar(EdtDateSep, s.dateSeparator);
        FirstChar(EdtTimeSep, s.timeSeparator);
        FirstChar(EdtDecimal, s.decimalSeparator);
    }

Q_SIGNALS:
    void Changed();  // the user changed one of the choices

private:
    static QString OneChar(QChar c) { return c.isNull() ? QString() : QString(c); }
    static void FirstChar(const QLineEdit* edit, QChar& into) {
        if (!edit->text().isEmpty()) into = edit->text().at(0);
    }
    bool loading_ = false;
};
