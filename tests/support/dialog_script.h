#pragma once

#include "platform/widgets/user_input.h"
#include "ui/forms/base_form.h"

#include <QTimer>

namespace tavelmor {

/// Works the modal window that the test opens next. One that `act` leaves open is cancelled.
inline void InNextDialog(std::function<void(TBasisKovForm&)> act)
{
    QTimer::singleShot(0, [act] {
        TBasisKovForm* dialog = TBasisKovForm::Active();
        if (!dialog || !dialog->IsModal())
            return InNextDialog(act);
        act(*dialog);
        if (dialog->Showing())
            dialog->Close();
    });
}

inline void PressKeys(QWidget& window, const QString& keys)
{
    for (const QString& key : keys.split(' '))
        PressKey(window, key);
}

} // namespace tavelmor
