/*
 * TTips holds the tips, captions and look as public fields. Execute builds the three windows on
 * its stack, keeps pointers to them, then applies captions and look, loads the editor, gives the
 * tips to the window, connects the buttons and runs the window modally. The pointers are cleared
 * once exec returns. The show-at-start option is copied back from the check box after the window
 * closes. For AutoLoad, the event filter on the owner waits for its first WindowActivate and then
 * queues Execute.
 */
#include "client/tips/widgets/tips.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QRandomGenerator>
#include <QTimer>

#include "client/tips/widgets/addtips.h"
#include "client/tips/widgets/edittips.h"
#include "client/tips/widgets/formtips.h"
#include "client/tips/widgets/tipspictures.h"

namespace {

// The first of `families` that is installed, else the application's font.
QFont FirstInstalled(std::initializer_list<const char*> families) {
    for (const char* family : families)
        if (QFontDatabase::hasFamily(QLatin1String(family))) return QFont(QLatin1String(family));
    return QApplication::font();
}

constexpr int kPanelsColorBgr = 14614527;

}  // namespace

TTips::TTips(QWidget* owner)
    : QObject(owner), owner_(owner), seed_(QRandomGenerator::global()->generate()) {
    GlyphOn = TipsGlyphOn();
    GlyphOff = TipsGlyphOff();
    Font = FirstInstalled({"Tahoma"});
    PanelsColor = ColourFromBgr(kPanelsColorBgr);
    TipsHelpFont = FirstInstalled({"Tahoma", "MS Sans Serif"});
    TipsHelpFont.setPointSize(8);
    // AutoLoad has an effect only with an owner, because eventFilter reacts only to the owner's
    // activation.
    if (owner) owner->installEventFilter(this);
}

TTips::~TTips() = default;

// After the owner's own handling of its first activation.
bool TTips::eventFilter(QObject* watched, QEvent* event) {
    // autoLoaded_ is set before queuing, so later activations, including the one after the modal
    // window closes, never show the tips again.
    if (watched == owner_ && event->type() == QEvent::WindowActivate && AutoLoad && !autoLoaded_) {
        autoLoaded_ = true;
        // A zero-delay timer runs Execute once control returns to the event loop, after the owner
        // has handled its activation. AutoLoad is checked again in case it was cleared in the
        // meantime.
        QTimer::singleShot(0, this, [this] {
            if (AutoLoad) Execute();
        });
    }
    return QObject::eventFilter(watched, event);
}

bool TTips::Execute() {
    // All three windows are locals, parented to one another, and destroyed when Execute returns;
    // the stored pointers are valid only until then.
    TfrmTips window(owner_);
    TfrmAddTip addTip(&window);
    TfrmEditor editor(&addTip, &window);
    tipsWindow_ = &window;
    editor_ = &editor;
    addTip_ = &addTip;

    ApplyCaptions();
    ApplyLook();
    editor.Load(TipsToShow, TipsToHide);
    window.SetTips(TipsToShow, Options, ActiveIndex, seed_);
    Connect();

    // btnClose is wired to accept in TfrmTips. Escape or the window's own close button give
    // Rejected, so Execute then returns false.
    const bool closed = window.exec() == QDialog::Accepted;
    // The check box is read whichever way the window was closed.
    Options.setFlag(TTipsOption::ofShowAtStart, window.cbShowAtStart->isChecked());
    tipsWindow_ = nullptr;
    editor_ = nullptr;
    addTip_ = nullptr;
    return closed;
}

void TTips::ApplyCaptions() {
    TfrmTips& w = *tipsWindow_;
    TfrmEditor& e = *editor_;
    TfrmAddTip& a = *addTip_;
    // The order of this table is the order of Captions: entry i sets the text of the i-th widget,
    // so Captions[1] becomes the Next button's text.
    const std::function<void(const QString&)> apply[kTipsCaptionCount] = {
        [&](const QString& s) { w.cbShowAtStart->setText(s); },
        [&](const QString& s) { w.btnNext->setText(s); },
        [&](const QString& s) { w.btnPrevious->setText(s); },
        [&](const QString& s) { w.btnEdit->setText(s); },
        [&](const QString& s) { w.btnHelp->setText(s); },
        [&](const QString& s) { w.btnPrint->setText(s); },
        [&](const QString& s) { w.btnClose->setText(s); },
        [&](const QString& s) { e.LabelShow->setText(s); },
        [&](const QString& s) { e.LabelHide->setText(s); },
        [&](const QString& s) { e.btnOK->setText(s); },
        [&](const QString& s) { e.btnCancel->setText(s); },
        [&](const QString& s) { a.btnOK->setText(s); },
        [&](const QString& s) { a.btnCancel->setText(s); },
        [&](const QString& s) { e.btnShowSelected->setToolTip(s); },
        [&](const QString& s) { e.btnShowAll->setToolTip(s); },
        [&](const QString& s) { e.btnHideAll->setToolTip(s); },
        [&](const QString& s) { e.btnHideSelected->setToolTip(s); },
        [&](const QString& s) { e.btnAddTip->setToolTip(s); },
        [&](const QString& s) { e.btnEditTip->setToolTip(s); },
        [&](const QString& s) { e.btnDeleteTip->setToolTip(s); },
    };
    // With fewer captions, the remaining widgets keep their texts from the form; extra captions
    // are ignored.
    const int count = std::min(static_cast<int>(Captions.size()), int(kTipsCaptionCount));
    for (int i = 0; i < count; ++i) apply[i](Captions.at(i));
}

void TTips::ApplyLook() {
    TfrmTips& w = *tipsWindow_;
    auto paint = [this](QWidget* widget, QPalette::ColorRole role) {
        QPalette palette = widget->palette();
        palette.setColor(role, PanelsColor);
        widget->setPalette(palette);
    };
    editor_->SetPanelsColor(PanelsColor);
    editor_->SetGlyphs(GlyphOn, GlyphOff);
    paint(addTip_->MemoTip, QPalette::Base);
    if (!Options.testFlag(TTipsOption::ofShow3DBorders)) {
        w.PanelTips->setFrameShape(QFrame::NoFrame);
        addTip_->MemoTip->setFrameShape(QFrame::NoFrame);
        editor_->SrcList->setFrameShape(QFrame::NoFrame);
        editor_->DstList->setFrameShape(QFrame::NoFrame);
    }

    w.setWindowTitle(Title);
    // The drawn logo uses PanelsColor as its background so it matches the panel it sits on.
    w.ImageTips->setPixmap(TipsPicture.isNull() ? TipsLogo(PanelsColor) : TipsPicture);
    w.TitleLabel->setFont(TipsHelpFont);
    w.TitleLabel->setText(TipsHelp);
    w.RichTip->setFont(Font);
    paint(w.PanelTips, QPalette::Window);
    paint(w.RichTip, QPalette::Base);
    {
        // The blocker stops any change signal of the check box while its state is set from
        // Options.
        const QSignalBlocker quiet(w.cbShowAtStart);
        w.cbShowAtStart->setChecked(Options.testFlag(TTipsOption::ofShowAtStart));
    }
    // Visibility is set before the window is shown; StackButtons then packs only the visible
    // buttons.
    w.btnEdit->setVisible(Options.testFlag(TTipsOption::ofShowBtnEdit));
    w.btnHelp->setVisible(Options.testFlag(TTipsOption::ofShowBtnHelp));
    w.btnNext->setVisible(Options.testFlag(TTipsOption::ofShowBtnNext));
    w.btnPrevious->setVisible(Options.testFlag(TTipsOption::ofShowBtnPrevious));
    w.btnPrint->setVisible(Options.testFlag(TTipsOption::ofShowBtnPrint));
    w.cbShowAtStart->setVisible(Options.testFlag(TTipsOption::ofShowCBNextTime));
    if (!Options.testFlag(TTipsOption::ofShowFrame)) {
        // With the frame gone, zero margins let the content fill the space the frame used.
        for (QFrame* bevel : {w.Bevel1, addTip_->Bevel1}) {
            bevel->setFrameShape(QFrame::NoFrame);
            bevel->layout()->setContentsMargins(0, 0, 0, 0);
        }
    }
}

void TTips::Connect() {
    TfrmTips& w = *tipsWindow_;
    // The signal is emitted before the tip moves, so a receiver still sees the previous TipIndex.
    connect(w.btnNext, &QPushButton::clicked, this, [this] {
        Q_EMIT OnBtnNextClick();
        if (tipsWindow_) tipsWindow_->NextTip();
    });
    connect(w.btnPrevious, &QPushButton::clicked, this, [this] {
        Q_EMIT OnBtnPreviousClick();
        if (tipsWindow_) tipsWindow_->PreviousTip();
    });
    connect(w.btnEdit, &QPushButton::clicked, this, [this] {
        Q_EMIT OnBtnEditClick();
        if (tipsWindow_) EditTips();
    });
    // Help, Print and Close only forward the click; Close's own closing of the window comes from
    // its connection to accept.
    connect(w.btnHelp, &QPushButton::clicked, this, &TTips::OnBtnHelpClick);
    connect(w.btnPrint, &QPushButton::clicked, this, &TTips::OnBtnPrintClick);
    connect(w.btnClose, &QPushButton::clicked, this, &TTips::OnBtnCloseClick);
    connect(w.cbShowAtStart, &QCheckBox::clicked, this, &TTips::OnShowAgainCheckBoxClick);
    connect(&w, &TfrmTips::MouseMoveWord, this, &TTips::OnMouseMoveWord);
    connect(&w, &TfrmTips::MouseClickWord, this, &TTips::OnMouseClickWord);
}

// OK keeps the editor's lists and shows the first tip to show; Cancel puts
// the editor's lists back as they were.
void TTips::EditTips() {
    if (editor_->exec() == QDialog::Accepted) {
        TipsToShow = editor_->TipsToShow();
        TipsToHide = editor_->TipsToHide();
        // ReplaceTips restarts the cycle with the new number of tips and shows the current one.
        tipsWindow_->ReplaceTips(TipsToShow);
    } else {
        // Reloading the stored lists means the next editing session starts from the lists that
        // were kept.
        editor_->Load(TipsToShow, TipsToHide);
    }
}
