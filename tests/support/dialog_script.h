#pragma once

#include "platform/widgets/user_input.h"
#include "ui/forms/base_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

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

/// Reads into `proposed` the file that the modal dialog the test opens next, such as a print dialog, proposes, and
/// closes that dialog; `proposed` says "no dialog" until one opens.
inline void ReadFileProposedByNextDialog(QString& proposed)
{
    proposed = "no dialog";
    QTimer::singleShot(0, [&proposed] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        if (auto* file = dialog->findChild<QLineEdit*>("filename"))
            proposed = file->text();
        dialog->close();
    });
}

inline void PressKeys(QWidget& window, const QString& keys)
{
    for (const QString& key : keys.split(' '))
        PressKey(window, key);
}

} // namespace tavelmor
