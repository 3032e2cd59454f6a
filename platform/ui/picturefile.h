// The one way the programs ask the user for a picture file: a file dialog
// (named "PictureDialog", so that a test can fill it in) for the picture
// kinds the program reads. A file that cannot be read as a picture is
// reported in an error box and gives no picture. A picture is kept (in a
// field, in a layout file) as PNG bytes.
//
//   const QImage picture = ui::ChoosePicture(this);
//   if (!picture.isNull()) ShowPicture(picture);
#pragma once

#include <QByteArray>
#include <QImage>

class QWidget;

namespace ui {

// The picture the user chose; a null image when the dialog was cancelled or
// the file is no picture.
QImage ChoosePicture(QWidget* parent);

// A picture as it is kept in a field or a layout file: PNG bytes.
QByteArray PictureBytes(const QImage& picture);

}  // namespace ui
