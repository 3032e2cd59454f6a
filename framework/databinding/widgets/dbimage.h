// TDBImage: a picture kept in a binary field of a data source's current row.
// It shows the field's picture; while the data set is inserting or editing
// the user can load a picture from a file, paste one from the clipboard
// (Ctrl+V) or clear it (Delete), from the keyboard or its context menu
// ("Load...", "Paste", "Clear"). A changed picture goes into the field as
// PNG bytes at once and is stored with the row when it is posted; a cleared
// one leaves the field null.
//
//   auto* photo = new TDBImage(this);
//   photo->Bind(&source, "photo");
#pragma once

#include <QLabel>

class QAction;
class QMenu;
class TDataSource;
class TFieldBinding;

class TDBImage : public QLabel {
    Q_OBJECT
public:
    explicit TDBImage(QWidget* parent = nullptr);

    TFieldBinding* Bind(TDataSource* source, const QString& fieldName);

    // The picture may be changed now: bound, the data set editing, and the
    // binding not read-only.
    bool CanChange() const;
    void LoadPicture();
    void PastePicture();
    void ClearPicture();
    // Shows the picture and writes it into the field (a null image clears it).
    void SetPicture(const QImage& picture);

    QMenu* PopupMenu() const { return menu_; }

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static bool IsOwnKey(const QKeyEvent* event);
    void ShowField();
    void UpdateActions();

    QMenu* menu_;
    QAction* load_;
    QAction* paste_;
    QAction* clear_;
};
