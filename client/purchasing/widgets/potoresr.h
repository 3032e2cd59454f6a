// TfrmPOToResource: the "Generate Resource Data from Purchase Orders"
// window. It lists a candidate resource for every ordered unit not yet
// made a resource; the user completes the candidates (type, serial number,
// asset code...) and marks those to create with "Yes". "Generate Resource
// Data" creates them, stopping at the first incomplete one, and lists the
// candidates again.
#pragma once

#include "client/purchasing/widgets/candidatemodel.h"
#include "framework/forms/widgets/modulewindow.h"
#include "ui_potoresr.h"

class TfrmPOToResource : public TModuleWindow, public Ui::TfrmPOToResource {
    Q_OBJECT
public:
    TfrmPOToResource(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmPOToResource() override;

    TCandidateModel Candidates;

    void btGenerateClick();
    void Rebuild();

protected:
    void FirstShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowGrid(bool shown, const QString& text = QString());
};
