/*
 * Trims the path, does nothing when it is blank, and opens the file through OpenDocument only
 * after the user confirms.
 */
#include "framework/widgets/linkedfile.h"

#include "framework/sql/hkw_lib.h"
#include "platform/ui/messages.h"

void OpenLinkedFile(const QString& path, QWidget* parent) {
    const QString file = path.trimmed();
    if (file.isEmpty()) return;
    if (!ui::ConfirmOkCancel(QStringLiteral("Open the linked file \"%1\"?").arg(file), parent))
        return;
    OpenDocument(file, parent);
}
