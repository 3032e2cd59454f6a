#include "admin/upsize/widgets/upsizelauncher.h"

#include <QString>

#include "admin/upsize/widgets/dataupsize.h"

void ShowDataUpsize(QWidget* parent, TLoginContext& context, const QString& dataSourceName,
                    TProgressReport& progress, bool newDatabase) {
    (void)dataSourceName;  // the target is told from the logged-in database by its driver and name
    auto* window = new Tdataupsize(context, progress, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->NewDatabase = newDatabase;
    window->show();
}
