#include "platform/widgets/theme.h"

#include "platform/switches.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleOption>
#include <QTranslator>

namespace tavelmor {
namespace {

const QColor kWindow(0xf4, 0xf5, 0xf7);
const QColor kInk(0x1f, 0x26, 0x30);
const QColor kDisabledInk(0x86, 0x8e, 0x99);
const QColor kDisabledBase(0xec, 0xee, 0xf1);
constexpr int kFontPixels = 13;
constexpr qreal kCornerRadius = 3;
constexpr QPoint kGroupTitleInset(9, 4);

void DrawBox(QPainter& painter, const QRect& rect, const QColor& border, const QBrush& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.restore();
}

/// Fusion with flat buttons and boxes, and the tight spacing that dense entry windows need.
class CompactStyle : public QProxyStyle {
public:
    CompactStyle() : QProxyStyle(QStringLiteral("Fusion")) { setObjectName("Kovrel_Gri"); }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_LayoutHorizontalSpacing: return 6;
        case PM_LayoutVerticalSpacing: return 4;
        case PM_ToolBarIconSize: return 22;
        case PM_ButtonIconSize: return 16;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        switch (hint) {
        case SH_ComboBox_Popup:
        case SH_EtchDisabledText:
        case SH_ItemView_ActivateItemOnSingleClick:
        case SH_DialogButtonBox_ButtonsHaveIcons:
        // The wheel must not change a stored value in passing.
        case SH_ComboBox_AllowWheelScrolling:
        case SH_TabBar_AllowWheelScrolling: return 0;
        default: return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelButtonCommand)
            DrawButton(*option, *painter);
        else if (element == PE_FrameGroupBox)
            DrawGroupFrame(*option, *painter);
        else if (element == PE_Frame && !(widget && widget->inherits("QComboBoxPrivateContainer")))
            DrawScrollAreaFrame(*option, *painter);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_GroupBox)
            return rect;
        if (part == SC_GroupBoxContents && IsBareGroup(option))
            return option->rect;
        if (part != SC_GroupBoxLabel && part != SC_GroupBoxCheckBox)
            return rect;
        // Inwards from the edge that the title starts at: the right one in a right-to-left window.
        const int inwards = option->direction == Qt::RightToLeft ? -kGroupTitleInset.x() : kGroupTitleInset.x();
        return rect.translated(inwards, kGroupTitleInset.y());
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        if (type == CT_GroupBox && IsBareGroup(option))
            return contents;
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }

private:
    /// A flat group without a title takes no room of its own.
    static bool IsBareGroup(const QStyleOption* option)
    {
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        return group && group->text.isEmpty() && (group->features & QStyleOptionFrame::Flat);
    }

    static void DrawButton(const QStyleOption& option, QPainter& painter)
    {
        const bool enabled = option.state & State_Enabled;
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
        const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
        QColor fill = enabled ? QColor(Qt::white) : kDisabledBase;
        if (enabled && (option.state & (State_Sunken | State_On)))
            fill = ThemeColor(Tone::Band).darker(108);
        else if (enabled && (option.state & State_MouseOver))
            fill = ThemeColor(Tone::Band);
        const bool marked = enabled && (isDefault || (option.state & State_HasFocus));
        DrawBox(painter, option.rect, ThemeColor(marked ? Tone::Accent : Tone::Border), fill);
    }

    static void DrawGroupFrame(const QStyleOption& option, QPainter& painter)
    {
        DrawBox(painter, option.rect, ThemeColor(Tone::Border).lighter(110), Qt::NoBrush);
    }

    /// The frame of a list, a grid or a text box, in the colour the base style gives it. Its lines are filled rather
    /// than stroked: at a scale such as 125 % a stroked line falls between the device's pixels on the left and at the
    /// top, where the view inside then paints over it, and the list seems to have no edge there.
    static void DrawScrollAreaFrame(const QStyleOption& option, QPainter& painter)
    {
        const QRect& rect = option.rect;
        const QColor line = option.palette.window().color().darker(140).lighter(108);
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), line);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), line);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
    }
};

QPalette LightPalette()
{
    QPalette palette(kWindow, kWindow);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, kInk);
        palette.setColor(QPalette::Disabled, role, kDisabledInk);
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, kDisabledBase);
    palette.setColor(QPalette::AlternateBase, QColor(0xf6, 0xf8, 0xfb));
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::Highlight, ThemeColor(Tone::Accent));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, ThemeColor(Tone::Accent));
    palette.setColor(QPalette::Mid, ThemeColor(Tone::Border));
    palette.setColor(QPalette::PlaceholderText, kDisabledInk);
    return palette;
}

void UseIconTheme()
{
    // The offscreen platform knows no icon folders of its own.
    QIcon::setThemeSearchPaths(
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory) +
        QStringList{"/usr/share/icons"});
    QIcon::setThemeName("breeze");
}

void UseTurkishTexts()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_tr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

void ApplyTheme(const QStringList& arguments)
{
    constexpr const char* kApplied = "tavelmorTheme";
    if (qApp->property(kApplied).toBool())
        return;
    qApp->setProperty(kApplied, true);

    // For a screen that draws our style badly: the windows keep the platform's look.
    if (IndexOfSwitch(arguments, "NOTHEME") < 0) {
        QApplication::setStyle(new CompactStyle);
        QApplication::setPalette(LightPalette());
    }
    QFont font("Noto Sans");
    font.setPixelSize(kFontPixels);
    QApplication::setFont(font);
    UseIconTheme();
    UseTurkishTexts();
}

QFont PrintedFont(const QString& family)
{
    QFont font(family);
    // Scripts that need shaping to be read keep it; Latin text is drawn letter by letter.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QIcon ThemeIcon(const QString& name)
{
    return QIcon::fromTheme(name);
}

QColor ThemeColor(Tone tone)
{
    switch (tone) {
    case Tone::Accent: return {0x1f, 0x66, 0xb8};
    case Tone::Error: return {0xc0, 0x28, 0x28};
    case Tone::Warning: return {0xa8, 0x62, 0x00};
    case Tone::Success: return {0x1e, 0x7d, 0x3c};
    case Tone::Muted: return {0x66, 0x70, 0x7c};
    case Tone::Border: return {0xb9, 0xbf, 0xc8};
    case Tone::Band: return {0xe4, 0xec, 0xf6};
    }
    return {};
}

} // namespace tavelmor
