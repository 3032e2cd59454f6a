// TTips: the tip of the day. It holds the tips to show and to hide, the
// texts and options of its windows, and shows the tips window modally in
// Execute (the tips window, the editor and the new-tip window live only
// while it runs). With AutoLoad it shows itself once, after the owner window
// is first activated and the owner has handled that activation.
//
//   TTips tips(mainWindow);
//   tips.TipsToShow = QuenrixTips();
//   connect(&tips, &TTips::OnShowAgainCheckBoxClick, ...);
//   tips.Execute();
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include "client/tips/tipsoptions.h"

class QWidget;
class TfrmTips;
class TfrmEditor;
class TfrmAddTip;

class TTips : public QObject {
    Q_OBJECT
public:
    explicit TTips(QWidget* owner = nullptr);
    ~TTips() override;

    bool AutoLoad = false;
    QStringList Captions = DefaultTipsCaptions();
    QPixmap GlyphOn, GlyphOff;
    TTipsOptions Options = DefaultTipsOptions();
    QFont Font;
    QColor PanelsColor;
    int ActiveIndex = 0;
    QString Title;
    QString TipsHelp;
    QFont TipsHelpFont;
    QStringList TipsToShow, TipsToHide;
    // Our light bulb on PanelsColor while none is given.
    QPixmap TipsPicture;

    // The random tips come from this seed (by default a random one).
    void SetSeed(quint32 seed) { seed_ = seed; }

    // Shows the tips window modally; true when it was closed with Close.
    bool Execute();

    // The windows while Execute runs, else null.
    TfrmTips* TipsWindow() const { return tipsWindow_; }
    TfrmEditor* Editor() const { return editor_; }
    TfrmAddTip* AddTipWindow() const { return addTip_; }

Q_SIGNALS:
    void OnBtnNextClick();
    void OnBtnPreviousClick();
    void OnBtnEditClick();
    void OnBtnHelpClick();
    void OnBtnPrintClick();
    void OnBtnCloseClick();
    void OnShowAgainCheckBoxClick(bool checked);
    void OnMouseMoveWord(const QString& word, const QPoint& at);
    void OnMouseClickWord(const QString& word, const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyCaptions();
    void ApplyLook();
    void Connect();
    void EditTips();

    QPointer<QWidget> owner_;
    quint32 seed_;
    bool autoLoaded_ = false;
    TfrmTips* tipsWindow_ = nullptr;
    TfrmEditor* editor_ = nullptr;
    TfrmAddTip* addTip_ = nullptr;
};
