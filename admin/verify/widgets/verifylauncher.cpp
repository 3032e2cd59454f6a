/*
 * Creates the verify window on the heap without keeping a pointer. WA_DeleteOnClose frees the
 * window when it closes, and application modality blocks the other windows meanwhile.
 */
#include "admin/verify/widgets/verifylauncher.h"

#include "admin/verify/widgets/dataverify.h"

void ShowDataVerify(QWidget* parent, TLoginContext& context, const QString& connectString,
                    TProgressReport& progress) {
    auto* window = new Tdataverify(context, connectString, progress, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}
