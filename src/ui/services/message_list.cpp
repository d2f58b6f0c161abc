/*
 * Gathers the messages of an operation and either pages through them in a dialog or hands them out
 * as text. Ekle and both forms of EkleOK store through StoredText, which shortens the text.
 * Kontrol then decides: without a warning or error it empties the list, otherwise it opens the
 * dialog at the first problem, unless the list is for the caller or the owner imports.
 * HataMesajiGetir, and HatalariGetir in list-only mode, take the messages out, so a second call
 * finds nothing.
 */
#include "ui/services/message_list.h"

#include "core/db/db_errors.h"
#include "core/lib/trace.h"
#include "platform/whole_characters.h"
#include "platform/widgets/menu.h"
#include "ui/controls/controls.h"
#include "ui/controls/memo.h"
#include "ui/forms/kov_form.h"

#include <QStyle>

#include <algorithm>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KuralaUymuyor{-1598};
}

constexpr int maxLength = 200;

// Indexed by int(Severity), so the rows must keep the order of that enum: Warning is 1 and gives
// "(Acik) ".
const struct {
    const char* prefix;
    QStyle::StandardPixmap icon;
} severities[] = {{"(Info) ", QStyle::SP_MessageBoxInformation},
                  {"(Acik) ", QStyle::SP_MessageBoxWarning},
                  {"(Ikaz) ", QStyle::SP_MessageBoxCritical}};

bool IsProblem(const ListedMessage& message)
{
    return message.severity != Severity::Information;
}

QString StoredText(QString text, Severity severity)
{
    if (text.isEmpty())
        return "(X)";
    // The full stop is added before the cut, so a text that already fills 200 characters loses it
    // again.
    if (severity == Severity::Information && !text.endsWith(u'.'))
        text += u'.';
    text = FirstCharacters(text, maxLength);
    // A broken rule is named in two lines; what follows them is technical.
    if (text.contains(msg::KuralaUymuyor.Text()) && text.count(u'\n') >= 2)
        text = text.section(u'\n', 0, 1).trimmed();
    return text;
}

// Pages through its own copy of the messages. The controls are references made by the member
// initialisers, which run before the constructor's body, so the layout there can already use them.
class TMessageListDialog : public TBasisKovForm {
public:
    TMessageListDialog(const ProgramContext& context, const QList<ListedMessage>& messages, int first)
        : TBasisKovForm(context), messages_(messages)
    {
        SetCaption(-2606);
        SetCanDoSaveFormLayout(false);
        Form{
            Row{Image, Field{-2609, HataNo_L}, Stretch{}, Field{-863, HataKod1}, Field{-864, hatakod2}},
            memAciklama,
            Row{GeriBtn, IleriBtn, Stretch{}, TamamBtn},
        }
            .AttachTo(*this);
        memAciklama.SetPopupMenu(&PopupMenu1);
        TamamBtn.setDefault(true);
        GeriBtn.OnClick += [this] { ShowMessage(index_ - 1); };
        IleriBtn.OnClick += [this] { ShowMessage(index_ + 1); };
        TamamBtn.OnClick += [this] { Close(ModalResult::Ok); };
        // Comes last because it fills the controls and sets which buttons are enabled.
        ShowMessage(first);
    }

protected:
    void FormShow() override { KovFormFocus(TamamBtn); }
    bool HasFormNavigator() const override { return false; }

    void FormKeyDown(KeyStroke& key) override
    {
        // The focus starts on TamamBtn, where the memo would not get Ctrl+C, so the form takes the
        // key and copies the whole message.
        key.Handled = key.Is(Qt::Key_C, Qt::ControlModifier);
        if (key.Handled)
            Copy();
    }

private:
    // The index must lie within messages_, as it is not checked. Kontrol passes a valid first one,
    // and disabling the buttons at both ends keeps the later ones in range.
    void ShowMessage(int index)
    {
        index_ = index;
        const ListedMessage& message = messages_[index];
        Image.setPixmap(style()->standardIcon(severities[int(message.severity)].icon).pixmap(32));
        for (const auto& [edit, code] : {std::pair(&HataKod1, message.code1), std::pair(&hatakod2, message.code2)}) {
            edit->SetText(QString::number(code));
            // A code of 0 means that there is none.
            edit->SetVisible(code != 0);
        }
        memAciklama.SetText(message.text);
        // Counted from 1 for the user: index 0 of three messages reads "1 / 3".
        HataNo_L.SetCaption(QString("%1 / %2").arg(index + 1).arg(messages_.size()));
        GeriBtn.SetEnabled(index > 0);
        IleriBtn.SetEnabled(index + 1 < messages_.size());
    }

    void Copy()
    {
        memAciklama.selectAll();
        memAciklama.copy();
    }

    QList<ListedMessage> messages_;
    int index_ = 0;
    TLabel& Image = Add<TLabel>("Image");
    TLabel& HataNo_L = Add<TLabel>("HataNo_L");
    TKovEdit& HataKod1 = Add<TKovEdit>("HataKod1", {.Width = 6, .ReadOnly = true});
    TKovEdit& hatakod2 = Add<TKovEdit>("hatakod2", {.Width = 6, .ReadOnly = true});
    TMemo& memAciklama = Add<TMemo>("memAciklama", {.Lines = 6, .Width = 64, .ReadOnly = true});
    TKovBitButton& GeriBtn = Add<TKovBitButton>("GeriBtn", -2607);
    TKovBitButton& IleriBtn = Add<TKovBitButton>("IleriBtn", -2608);
    TKovBitButton& TamamBtn = Add<TKovBitButton>("TamamBtn", -1015, nbtnOk);
    TPopupMenu& PopupMenu1 = Add<TPopupMenu>("PopupMenu1", {{"Kopyala1", "Kopyala", [this] { Copy(); }, "edit-copy"}});
};

} // namespace

THataForm::THataForm(TBasisKovForm* owner, bool onlyList) : owner_(owner), onlyList_(onlyList) {}

void THataForm::Ekle(bool show, int code1, const Caption& text, Severity severity, int code2)
{
    messages_.append({code1, code2, severity, StoredText(text.Text(), severity)});
    // Kontrol empties a list that holds only information, so with show such a message is gone
    // again on return. In list-only mode it is kept for the caller.
    if (show && !onlyList_)
        Kontrol();
}

bool THataForm::EkleOK(bool ok, const Caption& success, const Caption& failure)
{
    Ekle(false, 0, ok ? success : failure, ok ? Severity::Information : Severity::Error);
    return ok;
}

bool THataForm::EkleOK(const EKovDataBaseError& error, const Caption& failure)
{
    // A broken rule is listed without the "NATIVE:" line, which would otherwise take up one of the
    // two lines that StoredText keeps.
    if (error.Message.contains(msg::KuralaUymuyor.Text()))
        Ekle(false, 0, error.Message, Severity::Error);
    else if (!error.Message.isEmpty()) {
        // The list is shown, copied and handed to callers, and a statement may quote any value of its row: it goes
        // to the developers' trace only.
        Ekle(false, 0, QString("NATIVE: \n" + error.Message), Severity::Error);
        if (!error.SQL.isEmpty())
            WriteDebugInfo(error.Message, error.SQL);
    }
    // False in either case: the inner call returns the false it is given, and runs only when there
    // is a text to add.
    return !failure.IsEmpty() && EkleOK(false, {}, failure);
}

bool THataForm::Kontrol()
{
    const auto first = std::ranges::find_if(std::as_const(messages_), IsProblem);
    // Information alone is dropped here, also when it was meant for a caller, who must therefore
    // read it before calling this.
    if (first == messages_.cend()) {
        messages_.clear();
        return false;
    }
    // The messages stay in the list, and true tells the caller that there is something to take.
    if (onlyList_ || (owner_ && owner_->ImportDataFlag()))
        return true;
    // The dialog gets the information too but opens at the first problem: after two information
    // messages an error opens as "3 / 3".
    TMessageListDialog dialog(owner_ ? owner_->OwnedContext() : ProgramContext(), messages_,
                              int(first - messages_.cbegin()));
    // Closing the dialog in another way keeps the messages, and the next Kontrol shows them again.
    if (dialog.ShowModal() == ModalResult::Ok)
        messages_.clear();
    return true;
}

const QList<ListedMessage>& THataForm::Hatalar() const
{
    return messages_;
}

QStringList THataForm::HatalariGetir(std::optional<Severity> severity)
{
    QStringList lines;
    // Outside list-only mode the result is empty and the list stays as it was.
    if (!onlyList_)
        return lines;
    // The whole list is taken, so asking for errors alone also discards the warnings and
    // information.
    for (const ListedMessage& message : std::exchange(messages_, {})) {
        if (!severity || message.severity == severity)
            lines += severities[int(message.severity)].prefix + message.text;
    }
    return lines;
}

QString THataForm::HataMesajiGetir()
{
    QString text;
    // Works in both modes; information is discarded along with the rest of the list.
    for (const ListedMessage& message : std::exchange(messages_, {})) {
        if (IsProblem(message))
            text += message.text + "\r\n";
    }
    return text;
}

} // namespace tavelmor
