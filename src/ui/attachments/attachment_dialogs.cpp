/*
 * Shows two modal dialogs for attachments: one adds a file to a record or changes an existing
 * attachment, the other lets the user choose from a list. `EvrakSakla` and `Listele` open them and
 * return nothing unless the dialog ends with OK. The first saves before it closes, so its result
 * is the number of an attachment already stored; the second only reports the chosen row and leaves
 * the rest to its caller.
 */
#include "ui/attachments/attachment_dialogs.h"

#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "platform/widgets/file_dialogs.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

namespace msg {
constexpr Message EklenecekDosyayiSecin{14791};
} // namespace msg

namespace {

class TAttachmentForm : public TKovForm {
public:
    TAttachmentForm(const AttachmentOwner& record, const Attachment& attachment, const QString& file)
        : Number(attachment.KayitNo)
    {
        SetCaption(Number ? "Eki Değiştir" : "Dosya Ekle");
        Form{
            Field{-787, DosyaAdi, btnDosya},
            Field{-201, Aciklama},
            OkCancel{[this, record] { Save(record); }},
        }
            .AttachTo(*this);
        // The present name is only a placeholder: unless a file is given or chosen, the field's
        // text stays empty, and that empty text is what `ChangeAttachment` receives.
        DosyaAdi.setPlaceholderText(attachment.DosyaAdi);
        DosyaAdi.SetText(file);
        Aciklama.SetText(attachment.Aciklama);
        btnDosya.OnClick += [this] {
            if (const QString chosen = AskOpenFile({.FileName = DosyaAdi.Text()}); !chosen.isEmpty())
                DosyaAdi.SetText(chosen);
        };
    }

    // 0 means a new attachment. Saving then puts the added one's number here, where `EvrakSakla`
    // reads it after the dialog.
    int Number;

protected:
    bool HasFormNavigator() const override { return false; }

private:
    void Save(const AttachmentOwner& record)
    {
        if (Number)
            ChangeAttachment(Number, DosyaAdi.Text(), Aciklama.Text());
        else if (DosyaAdi.Text().isEmpty())
            TellAndAbort(msg::EklenecekDosyayiSecin);
        else
            Number = AddAttachment(record, DosyaAdi.Text(), Aciklama.Text());
        // Reached only when nothing above raises, so a failed save does not close the dialog as
        // accepted.
        Close(ModalResult::Ok);
    }

    TKovEdit& DosyaAdi = Add<TKovEdit>("DosyaAdi", {.Width = 50});
    TKovSpeedButton& btnDosya = Add<TKovSpeedButton>("btnDosya", "Dosya seç", nbtnOpenFile);
    TKovEdit& Aciklama = Add<TKovEdit>("Aciklama", {.Width = 50});
};

class TAttachmentListForm : public TKovForm {
public:
    explicit TAttachmentListForm(QList<Attachment>& attachments)
    {
        SetCaption("Ekler");
        SetDesignedSize(90, 16);
        Form{Grid, OkCancel{[this] { Close(ModalResult::Ok); }}}.AttachTo(*this);
        BindList(Grid, attachments,
                 {{&Attachment::DosyaAdi, {"DOSYAADI", -787}},
                  {&Attachment::KayitTar, {"KAYITTAR", -1490}},
                  {&Attachment::BilgiBoyut, {"BILGIBOYUT", -1491}},
                  {&Attachment::Aciklama, {"ACIKLAMA", -201}}});
        Grid.OnDblClick += [this] { Close(ModalResult::Ok); };
    }

    TableView& Grid = Add<TableView>("Grid");

protected:
    bool HasFormNavigator() const override { return false; }
};

} // namespace

std::optional<int> EvrakSakla(const AttachmentOwner& record, const Attachment& attachment, const QString& file)
{
    TAttachmentForm dialog(record, attachment, file);
    if (dialog.ShowModal() != ModalResult::Ok)
        return {};
    return dialog.Number;
}

std::optional<int> Listele(QList<Attachment> attachments)
{
    TAttachmentListForm dialog(attachments);
    // OK can also be pressed with no current row, as in an empty list, and that counts as no
    // choice.
    if (dialog.ShowModal() != ModalResult::Ok || dialog.Grid.CurrentRecord() < 0)
        return {};
    return dialog.Grid.CurrentRecord();
}

} // namespace tavelmor
