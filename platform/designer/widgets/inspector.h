// TDesignInspector: the designer's tool window beside the designed window:
// the alignment palette (edges, centres, same size) and the properties of
// the selected control (position, size, text, hint, font, colours,
// alignment, visibility, an added image's picture, an added list box's
// entries, and for an added data control its data set and field). Every
// edit goes through the designer, which reports the change.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TDreamDesigner;

class TDesignInspector : public QWidget {
    Q_OBJECT
public:
    explicit TDesignInspector(TDreamDesigner* designer);

    // Shows the selected control (the first of several).
    void Refresh();

private:
    QWidget* Current() const;
    void Edit(const QString& property, const QVariant& value);
    void EditGeometry();
    void EditFont();
    void EditBinding();
    void ChoosePicture();

    TDreamDesigner* designer_;
    bool refreshing_ = false;
    QComboBox* CbControl;
    QSpinBox* EdLeft;
    QSpinBox* EdTop;
    QSpinBox* EdWidth;
    QSpinBox* EdHeight;
    QLineEdit* EdText;
    QLineEdit* EdHint;
    QFontComboBox* CbFont;
    QSpinBox* EdFontSize;
    QCheckBox* CbBold;
    QLineEdit* EdColor;
    QLineEdit* EdBackground;
    QComboBox* CbAlignment;
    QCheckBox* CbVisible;
    // The captions of an added page control's pages, separated by commas.
    QLineEdit* EdPages;
    // The entries of an added list box, one a line.
    QPlainTextEdit* EdItems;
    QComboBox* CbDataSet;
    QLineEdit* EdField;
    // Loads a picture from a file into an added image.
    QPushButton* BtPicture;
};
