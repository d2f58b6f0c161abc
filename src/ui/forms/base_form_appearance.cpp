#include "ui/forms/base_form_state.h"

#include "core/lib/environment.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "platform/widgets/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace tavelmor {

namespace {

constexpr int azerbaijani = 4;

/// The session keeps a colour as 0x00BBGGRR; anything in the top byte leaves the choice to the theme.
QColor FocusColor()
{
    const quint32 stored = HasSession() ? Session().AktifRenk : 0xFF000000;
    if (stored >> 24)
        return ThemeColor(Tone::Accent);
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

/// Captions the components that were given a message of this module by number with that of another module.
void DilDegistir(TBasisKovForm& window, int module)
{
    for (Component* component : window.AllComponents()) {
        if (component->Tag > 0 && Message(component->Tag, module).Exists())
            component->SetCaption(Message(component->Tag, module));
    }
}

/// The present font stays behind it, for a machine that lacks the family.
void ChangeUIFont(QWidget& window, const QString& family)
{
    QFont font = window.font();
    font.setFamilies({family, font.family()});
    window.setFont(font);
}

} // namespace

void TBasisKovForm::State::AdaptToSession()
{
    if (context.messageModule != -1 && context.messageModule != kOwnMessageModule && !FindParamSwitch("NOTAPPLYRTTI"))
        DilDegistir(window, context.messageModule);
    if (!HasSession())
        return;
    if (data.GetData(formdata::ApplyKovrelTheme).AsBool())
        Host().SetKovrelThemeSettings(window);
    if (Session().IsRightToLeft())
        window.setLayoutDirection(Qt::RightToLeft);
    if (Session().DilNo == azerbaijani)
        ChangeUIFont(window, "KovrelTahoma-AZ-Win7");
    if (FindParamSwitch("SetMenuFont"))
        ChangeUIFont(window, QApplication::font("QMenu").family());
}

void TBasisKovForm::State::MoveFocusColour(Control* entered)
{
    for (const auto& [widget, palette] : std::exchange(coloured, {})) {
        if (widget)
            widget->setPalette(palette);
    }
    if (!entered)
        return;
    const auto colour = [this](QWidget& widget) {
        QPalette palette = widget.palette();
        coloured.append({&widget, palette});
        palette.setColor(QPalette::Active, QPalette::WindowText, FocusColor());
        palette.setColor(QPalette::Inactive, QPalette::WindowText, FocusColor());
        widget.setPalette(palette);
    };
    // A control that carries its own caption is coloured itself; an edit keeps its colour.
    if (dynamic_cast<QCheckBox*>(entered) || dynamic_cast<QRadioButton*>(entered) || dynamic_cast<QGroupBox*>(entered))
        colour(entered->Widget());
    if (Control* label = entered->CompanionLabel())
        colour(label->Widget());
}

} // namespace tavelmor
