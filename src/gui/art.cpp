/*
 * Turns resource numbers into pixmaps, icons and cursors by building a PNG file name from the
 * number and loading it from the bundled Qt resources. The pictures pass through LoadPng(), which
 * registers the resources first and shares loaded pixmaps through Qt's global cache. Unknown
 * numbers are turned away before a file is looked for.
 */
#include "gui/art.h"

#include <QFile>
#include <QPixmapCache>

// The bundled resources live in the GUI's static library, which a linker drops
// unless something refers to them: initialising them here keeps them in every
// program that draws a picture or opens the help.
static void InitialiseBundledResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper stands outside
    // brenmoor::art.
    Q_INIT_RESOURCE(resources);
}

namespace brenmoor::art {

namespace {

void EnsureResources()
{
    // The static's initialiser runs once, on the first call, so later calls cost next to nothing.
    static const bool done = [] {
        InitialiseBundledResources();
        return true;
    }();
    (void)done;
}

QPixmap LoadPng(const QString& name)
{
    EnsureResources();
    const QString path = ResourcePath(QStringLiteral("art/") + name);
    QPixmap pixmap;
    // A failed load is not cached: the caller gets a null pixmap and the next request tries the
    // file again.
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

bool IsBitmap(int resource)
{
    switch (resource) {
    case kTextNote:
    case kPictureNote:
    case kTextNoteSelected:
    case kPictureNoteSelected:
    case kPrivateHidden:
    case kBanner:
        return true;
    default:
        return false;
    }
}

} // namespace

QString ResourcePath(const QString& name)
{
    // Callers may open the returned path themselves, so the resources must be registered here too.
    EnsureResources();
    return QStringLiteral(":/brenmoor/") + name;
}

QPixmap Bitmap(int resource)
{
    if (!IsBitmap(resource))
        return QPixmap();
    return LoadPng(QStringLiteral("bitmap%1.png").arg(resource));
}

QIcon Icon(int resource)
{
    QList<int> sizes;
    switch (resource) {
    case kProgramIcon:
        sizes = {16, 32, 48, 64, 128, 256};
        break;
    case kInfoIcon:
    case kSearchIcon:
        sizes = {16, 32};
        break;
    default:
        return QIcon();
    }
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(LoadPng(QStringLiteral("icon%1-%2.png").arg(resource).arg(size)));
    return icon;
}

QCursor Cursor(int resource)
{
    if (resource != kDropInto && resource != kDropAfter)
        return QCursor(Qt::ArrowCursor);
    const QPixmap pixmap = LoadPng(QStringLiteral("cursor%1.png").arg(resource));
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(pixmap, 0, 0);
}

QPixmap NoteImage(int imageIndex)
{
    // The order is by image index, not by resource number: index 1 gives 170 and index 2 gives
    // 169.
    static constexpr int kImageList[] = {kTextNote, kTextNoteSelected, kPictureNote, kPictureNoteSelected};
    if (imageIndex < 0 || imageIndex > 3)
        return QPixmap();
    return Bitmap(kImageList[imageIndex]);
}

} // namespace brenmoor::art
