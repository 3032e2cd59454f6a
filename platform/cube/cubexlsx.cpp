/*
 * Writes every grid cell to the same row and column of the single sheet of a new workbook, using
 * libxlsxwriter. Counts become numbers and other texts UTF-8 strings; an empty text leaves its
 * cell blank.
 */
#include "platform/cube/cubexlsx.h"

#include <xlsxwriter.h>

#include "platform/cube/cubefile.h"
#include "platform/cube/cubegrid.h"

void WriteCubeGridXlsx(const TCubeGrid& grid, const QString& path) {
    const QByteArray file = path.toUtf8();
    // workbook_new gives null when the workbook cannot be created.
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) throw ECubeFileError(QStringLiteral("The workbook %1 cannot be written").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            if (grid.IsCount(r, c)) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), double(grid.Count(r, c)),
                                       nullptr);
                continue;
            }
            const QString text = grid.Text(r, c);
            if (text.isEmpty()) continue;
            const QByteArray utf8 = text.toUtf8();
            // `utf8` stays alive until the call returns, so constData() remains valid.
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), utf8.constData(), nullptr);
        }
    // workbook_close writes the file out and frees the workbook, so write errors only show up
    // here.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw ECubeFileError(QStringLiteral("The workbook %1 cannot be written: %2")
                                 .arg(path, QString::fromUtf8(lxw_strerror(error))));
}
