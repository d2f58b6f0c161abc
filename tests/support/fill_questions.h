#pragma once

#include "platform/message_box.h"

#include <QList>

#include <functional>

namespace tavelmor {

/// Runs a declaration window's "Tüm Verileri Getir" to its end, answering each question yes after `whenAsked` has
/// run: what it told and asked, in order.
template <class Window>
QList<Notice> FillAnsweringYes(Window& window, const std::function<void()>& whenAsked)
{
    struct Witness : MessagePresenter {
        const std::function<void()>& asked;
        QList<Notice> notices;
        explicit Witness(const std::function<void()>& asked) : asked(asked) {}
        Answer Present(const Notice& notice) override
        {
            notices << notice;
            if (notice.IsQuestion())
                asked();
            return Answer::Yes;
        }
    } witness(whenAsked);
    MessagePresenter* previous = SetMessagePresenter(&witness);
    window.TumVerileriGetir();
    window.WaitForRun();
    SetMessagePresenter(previous);
    return witness.notices;
}

} // namespace tavelmor
