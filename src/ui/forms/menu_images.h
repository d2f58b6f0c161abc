#pragma once

// The pictures of menu entries. menu_images.txt gives each entry a four-digit image code, and each code an icon.

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavelmor {

/// Program -1 is the module itself, which `blankModuleEntries` treats as unlisted. An unlisted entry has
/// `defaultCode`, or else "0000".
QString GetImageKod(int module, int program, const QString& defaultCode = {}, bool blankModuleEntries = false);
/// Gives an entry its code, unless it has one already.
void AddToImageList(int productType, int module, int program, const QString& imageCode);
/// The desktop's picture of the code when the installation has its pictures, else the theme's; a null icon for an
/// unknown code.
QIcon MenuImage(const QString& imageCode);

/// The pictures of the desktop, in order; an empty list when the installation has none.
using MenuImageList = QList<QImage>;

/// Reads the desktop's pictures: the PNG files of the folder "KovrelMenuRc" in the shared folder. A picture's name is
/// its file's name without ".png": a family word, "_" and a rest that ends in its four-digit image code.
class TPngLoadHelper {
public:
    /// Lists the pictures whose family word is the filter.
    explicit TPngLoadHelper(const QString& filter);

    static QString Folder();
    /// Whether the installation has the pictures.
    bool Loaded() const;
    const QStringList& ResourceNames() const;
    void ClearResourceNameList();
    /// Adds the picture and returns its place; -1 when the installation has no pictures. Raises for a picture that
    /// cannot be read.
    int InsertImageToImgListFromResource(MenuImageList& images, const QString& name) const;
    /// Every listed picture, in order; the place of the last, or -1.
    int InsertImageToImgListFromResource(MenuImageList& images) const;

private:
    QString folder_;
    QStringList names_;
};

/// Replaces the list by all the desktop's pictures, and learns the place of each image code.
void FillImageList(MenuImageList& images);
/// The picture of that name, whatever its family; -1 when the installation has no pictures.
int InsertImageToImgListFromResource(MenuImageList& images, const QString& name);
/// The place of the code's picture in the list that `FillImageList` filled; 0 for an empty or unknown code.
int GetImageIndex(const QString& imageCode);

/// The place of a desktop widget's picture, by its window class; 0 for an unknown one.
int GetWidgetImageIndex(const QString& className);
/// Turns the pixels of about that colour into a gradient that reaches `to` in the lower right corner.
QImage ConvertColorSmoothly(QImage image, QColor from, QColor to);

} // namespace tavelmor
