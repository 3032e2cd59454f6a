#include "platform/report/widgets/reportpreview.h"

#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "platform/report/reportdata.h"
#include "platform/report/widgets/reportpainter.h"

namespace {

constexpr int kDpi = 96;

QImage BlankPage() {
    const QSize size = QPageSize(QPageSize::A4).sizePixels(kDpi);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(kDpi / 0.0254));
    image.setDotsPerMeterY(int(kDpi / 0.0254));
    return image;
}

}  // namespace

TReportPreview::TReportPreview(const TReportData& data, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(data.Title);
    std::vector<QImage> images{BlankPage()};
    {
        auto painter = std::make_unique<QPainter>(&images.back());
        const QRectF page = QRectF(QPointF(0, 0), images.back().size()).adjusted(48, 48, -48, -48);
        pages_ = PaintReport(*painter, page, data, [&] {
            painter->end();
            images.push_back(BlankPage());
            painter->begin(&images.back());
        });
    }
    auto* column = new QWidget;
    auto* pages = new QVBoxLayout(column);
    for (const QImage& image : images) {
        auto* label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        label->setFrameShape(QFrame::Box);
        pages->addWidget(label, 0, Qt::AlignHCenter);
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("Pages"));
    scroll->setWidget(column);
    scroll->setBackgroundRole(QPalette::Dark);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("btClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(860, 900);
}
