#include "ui/controls/controls_fixture.h"
#include "ui/controls/status_line.h"

#include <QLayout>

namespace tavelmor {
namespace {

using StatusLines = ControlsTest;

// A text longer than the window is wide neither widens it nor, shown or hidden, makes it taller; it is cut at its
// end, and its tip tells it whole.
TEST_F(StatusLines, KeepTheWindowsSizeWhateverTheyTell)
{
    StatusLine& line = window.Add<StatusLine>("StatusBarInfo");
    TKovEdit& field = window.Add<TKovEdit>("field");
    Form{field, line, window.Add<TKovEdit>("below")}.AttachTo(window);
    line.SetVisible(false);
    window.layout()->activate();
    const QSize room = window.layout()->minimumSize();
    const QSize hint = window.layout()->sizeHint();
    window.resize(hint);
    window.show();

    const QString wait = QString("Bekleniyor ").repeated(30).trimmed();
    for (const bool shown : {true, false}) {
        line.SetCaption(wait);
        line.SetVisible(shown);
        window.layout()->activate();
        EXPECT_EQ(window.layout()->minimumSize(), room) << shown;
        EXPECT_EQ(window.layout()->sizeHint(), hint) << shown;
        EXPECT_EQ(window.size(), hint) << shown;
    }

    line.SetVisible(true);
    window.layout()->activate();
    EXPECT_EQ(line.Text(), wait);
    EXPECT_EQ(line.toolTip(), wait);
    EXPECT_LE(line.width(), window.width());
    const QString shown = line.ShownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(wait.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(line.fontMetrics().horizontalAdvance(shown), line.contentsRect().width());

    // A short text is drawn whole.
    line.SetCaption("Bekleniyor...");
    EXPECT_EQ(line.ShownText(), "Bekleniyor...");
}

} // namespace
} // namespace tavelmor
