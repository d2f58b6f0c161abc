/*
 * Asks for a row number in one edit; entering the second edit, which follows it in the form,
 * closes the dialog with Ok.
 */
#include "ui/controls/row_number_prompt.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message ArayaSatirEkleme{2086};
constexpr Message EklenecekSira{2087};
} // namespace msg

} // namespace

TfrmSiraOku::TfrmSiraOku()
{
    SetCaption(msg::ArayaSatirEkleme);
    Form{Field{msg::EklenecekSira, Sira, golge_text}}.AttachTo(*this);
    Sira.OnExit += [this] { SiraExit(); };
    golge_text.OnEnter += [this] { Close(ModalResult::Ok); };
}

int TfrmSiraOku::GetSira() const
{
    return sira_;
}

void TfrmSiraOku::SiraExit()
{
    bool isInteger = false;
    // A failed conversion yields 0, so text such as "12a" also clears a number taken earlier.
    sira_ = Sira.Text().toInt(&isInteger);
    if (!isInteger)
        Sira.SetFocus();
}

} // namespace tavelmor
