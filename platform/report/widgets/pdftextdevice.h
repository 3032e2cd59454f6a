// A paint device that writes a PDF file of text and lines quickly: each run
// of glyphs goes out as one text string, with the fonts embedded as
// subsets holding only the glyphs drawn, and the text searchable. Meant for
// reports, which paint text, lines and nothing else. A text whose glyphs
// it cannot map back to characters (one no font draws) is drawn as the
// glyphs' shapes, that text alone not searchable; when a page paints what
// this device does not write (an image, clipped or translucent drawing)
// Complete() is false and the caller writes the document some other way.
// Finished pages wait in a temporary file, so a document of many thousand
// pages takes no more memory than one of a few.
//
//   TPdfTextDevice pdf(QPageSize(QPageSize::A4), 300, QMarginsF(12, 12, 12, 12), "Calls");
//   QPainter painter(&pdf);
//   ... paint; pdf.NewPage(); ... paint
//   painter.end();
//   if (!pdf.Complete() || !pdf.Save("/tmp/calls.pdf")) ...
#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QString>
#include <memory>

class QPainter;
class QRawFont;
class TPdfTextEngine;

class TPdfTextDevice : public QPaintDevice {
public:
    // Margins in millimetres; the device's pixels are 1/resolution inch,
    // with (0, 0) at the top left corner inside the margins.
    TPdfTextDevice(const QPageSize& size, int resolution, const QMarginsF& margins,
                   const QString& title);
    ~TPdfTextDevice() override;

    QPaintEngine* paintEngine() const override;
    void NewPage();
    // False when something painted could not be written.
    bool Complete() const;
    // Writes the file; false when it cannot be written.
    bool Save(const QString& file, const QString& creator) const;

    // The painter's device when it is one of these, else null.
    static TPdfTextDevice* Of(QPainter& painter);
    // Glyphs drawn straight from a font, as QPainter::drawGlyphRun would; the
    // characters are the text each glyph shows, one per glyph.
    void DrawGlyphs(QPainter& painter, const QRawFont& font, const QPointF& at,
                    const QList<quint32>& glyphs, const QList<QPointF>& positions,
                    const QString& characters);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPageLayout layout_;
    int resolution_;
    QString title_;
    std::unique_ptr<TPdfTextEngine> engine_;
};
