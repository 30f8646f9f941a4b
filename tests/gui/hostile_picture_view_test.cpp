// A picture record that claims far more pixels than a picture can have is shown
// clipped, from a 1-bit image, with a line in the pane saying so.

#include "gui/picture_view.h"
#include "gui_fixture.h"
#include "support/notes_builder.h"

#include <QLineEdit>

namespace brenmoor::test {
namespace {

class HostilePictureViewTest : public GuiFixture {};

TEST_F(HostilePictureViewTest, AHugeClaimIsShownClippedFromAOneBitImage)
{
    const QString path = dir.filePath(QStringLiteral("huge.pdb"));
    ASSERT_TRUE(writeFile(path, BuildNotesDatabase({
                                    NoteSpec(0, kFlagVisible, 0, "Text"),
                                    NoteSpec(0, kFlagVisible | kFlagPicture, 0, "Huge", {}, 65535, 65535,
                                             QByteArray::fromHex("fc0000fc00ff")),
                                    NoteSpec(0, kFlagVisible | kFlagPicture, 0, "Small", {}, 160, 125,
                                             QByteArray::fromHex("fc0000")),
                                })));
    setPrevious(path);
    ASSERT_TRUE(start());
    select("Huge");
    QCoreApplication::processEvents();

    PictureView* view = window().pictureView();
    ASSERT_TRUE(view->hasPicture());
    EXPECT_EQ(view->image().format(), QImage::Format_Mono);
    EXPECT_EQ(view->image().size(), QSize(800, 500));
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->notice().contains(QStringLiteral("65535 x 65535")));
    EXPECT_EQ(static_cast<QLineEdit*>(window().control(1061))->text(), QStringLiteral("65535 x 65535"));
    // Painting draws from the 1-bit image.
    EXPECT_FALSE(view->grab().isNull());

    // A picture of an allowed size has no such line.
    select("Small");
    QCoreApplication::processEvents();
    EXPECT_EQ(view->image().size(), QSize(160, 125));
    EXPECT_TRUE(view->notice().isEmpty());
}

} // namespace
} // namespace brenmoor::test
