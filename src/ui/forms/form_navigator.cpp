#include "ui/forms/form_navigator.h"

#include "platform/widgets/menu.h"
#include "ui/controls/link_label.h"
#include "ui/forms/base_form.h"
#include "ui/forms/data_module.h"

#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>

namespace tavelmor {

TKovrelFormNavigator::TKovrelFormNavigator(TBasisKovForm& window)
{
    auto* bar = new QToolBar(this);
    bar->setIconSize({16, 16});
    for (const NavButtonInfo& info : NavButtons()) {
        const auto press = [&window, button = info.button] {
            window.Activate();
            if (TBasGFrmDM* module = window.GetMainForm())
                module->Press(button);
        };
        TAction& action = Add<TAction>(info.toolName, info.hint, press, info.icon);
        action.SetHint(*info.key ? QString("%1 (%2)").arg(action.Text(), QString(info.key)) : action.Text());
        action.SetEnabled(false);
        buttons_[int(info.button)] = &action;
        if (info.button == NavButton::Delete || info.button == NavButton::RecordInfo)
            bar->addSeparator();
        bar->addAction(&action);
    }
    // A click must leave the focus, and so the half-typed field, where it is.
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 0);
    layout->addWidget(bar);
    // Beside the buttons there is room for the database and the company; the labels stay hidden until a window
    // wants them shown.
    for (const char* name : {"NlblDbType", "NlblDbname", "NlblCompanyDesc"}) {
        TKovLabel& label = Add<TKovLabel>(name);
        label.SetVisible(false);
        layout->addWidget(&label);
    }
}

void TKovrelFormNavigator::SetButtonEnable(NavButton button, bool enabled)
{
    buttons_[int(button)]->SetEnabled(enabled);
}

void TKovrelFormNavigator::SetButtonVisible(NavButton button, bool visible)
{
    buttons_[int(button)]->SetVisible(visible);
}

} // namespace tavelmor
