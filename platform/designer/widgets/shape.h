// TDesignShape: the palette's painted shape (a rectangle or an ellipse in the
// text colour).
#pragma once

#include <QWidget>

class TDesignShape : public QWidget {
    Q_OBJECT
public:
    explicit TDesignShape(QWidget* parent = nullptr) : QWidget(parent) {}
    QString Shape() const { return shape_; }
    void SetShape(const QString& shape) {
        shape_ = shape;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shape_ = QStringLiteral("Rectangle");
};
