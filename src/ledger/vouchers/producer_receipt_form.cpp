#include "ledger/vouchers/producer_receipt_form.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/integration_key.h"
#include "platform/table/table_view.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

namespace {

constexpr int kShortestName = 24;

QString KindText(int kind)
{
    return kind == 1 || kind == 3 ? "Kapalı" : kind == 2 ? "Açık" : "";
}

class TMustIzleForm : public TKovForm {
public:
    TMustIzleForm(const ProgramContext& context, const QString& number, std::optional<int> branch) : TKovForm(context)
    {
        // A key holds the number padded with blanks to its 15 characters, which the receipt's own number lacks.
        const DbRow receipt = SelectRow(
            R"(SELECT * FROM MUSTAHSI WHERE FATIRS_NO = :no
               ORDER BY (SUBE_KODU = :sube) IS TRUE DESC, (SUBE_KODU = :own) IS TRUE DESC, SUBE_KODU LIMIT 1)",
            {{"no", WithoutPadding(number)},
             {"sube", branch ? Variant(*branch) : Variant()},
             {"own", Session().GetSubeKodu()}});
        SetCaption(960);
        SetDesignedSize(100, 20);
        // The movement in the grid's cursor, repeated above it under the same captions.
        Form{
            Row{Column{Field{532, Display("FATIRS_NO", receipt["FATIRS_NO"])},
                       Field{961, Display("cari_kodu", receipt["CARI_KODU"]), NameDisplay(receipt["CARI_ISIM"])}},
                Column{Field{533, Display("Tarih", receipt["TARIH"])},
                       Field{714, Display("Tipi", KindText(receipt["TIPI"].AsInteger()))},
                       Field{962, Display("Kasa_Kodu", receipt["KASA_KODU"])}}},
            Row{Above{963, Stok_Kodu}, Grow{Above{964, Stok_Adi}}, Above{609, Sthar_Gcmik}, Above{965, Sthar_Gcmik2},
                Above{966, Sthar_Bf}, Above{632, Tutar}},
            Kalem_XG,
        }
            .AttachTo(*this);

        Kalem_XG.SetColumns({{"STOK_KODU", 963},
                             {"STOK_ADI", 964, 220},
                             {"STHAR_GCMIK", 609, ndstMiktar},
                             {"STHAR_GCMIK2", 965, ndstMiktar},
                             {"STHAR_BF", 966, ndstFiyat},
                             {"TUTAR", 632, ndstTutar},
                             TableColumn("HAREKET_TUTARI", 632, ndstTutar).Hidden()});
        // Without a receipt, nothing else is its movement either. The movements are those of the receipt's own
        // branch, which is the session's own unless the head office looks at a branch's voucher: its receipt has no
        // movements in the head office, and one of the same number there is another receipt.
        for (const DbRow& line :
             Select(R"(SELECT H.*, (SELECT STOK_ADI FROM STSABIT S WHERE S.STOK_KODU = H.STOK_KODU) AS STOK_ADI
                       FROM STHAR H
                       WHERE STHAR_GCKOD = 'G' AND STHAR_BGTIP = 'M' AND FISNO = :no AND STHAR_ACIKLAMA = :cari
                         AND SUBE_KODU = :sube
                       ORDER BY STOK_KODU, INCKEYNO)",
                    {{"no", receipt["FATIRS_NO"].AsString()},
                     {"cari", receipt["CARI_KODU"].AsString()},
                     {"sube", receipt["SUBE_KODU"]}})) {
            // A row without a stock code shows no amount; the fields above show the movement's amount all the same.
            const Variant amount = line["STHAR_BF"].AsDecimal() * line["STHAR_GCMIK"].AsDecimal();
            Kalem_XG.AppendRecord({line["STOK_KODU"], line["STOK_ADI"], line["STHAR_GCMIK"], line["STHAR_GCMIK2"],
                                   line["STHAR_BF"],
                                   line["STOK_KODU"].AsString().trimmed().isEmpty() ? Variant() : amount, amount});
        }
        Kalem_XG.OnFocusRowChanged += [this](int, int record) { ShowMovement(record); };
        ShowMovement(Kalem_XG.RecordCount() > 0 ? 0 : -1);
    }

private:
    void ShowMovement(int record)
    {
        const std::pair<TKovEdit*, const char*> cells[] = {
            {&Stok_Kodu, "STOK_KODU"},       {&Stok_Adi, "STOK_ADI"}, {&Sthar_Gcmik, "STHAR_GCMIK"},
            {&Sthar_Gcmik2, "STHAR_GCMIK2"}, {&Sthar_Bf, "STHAR_BF"}, {&Tutar, "HAREKET_TUTARI"}};
        for (const auto& [edit, column] : cells)
            edit->SetText(record < 0 ? QString() : Kalem_XG.TextAt(column, record));
    }

    TKovEdit& Display(const QString& name, const Variant& value, int width = 16)
    {
        return Add<TKovEdit>(name, {.Width = width, .ReadOnly = true, .Text = value.AsString()});
    }

    /// The producer's name asks for room for the whole of its text, which the window gives it where the screen has
    /// room, and still gives way to a narrower screen as a growing field does.
    TKovEdit& NameDisplay(const Variant& name)
    {
        TKovEdit& edit = Display("cari_isim", name, std::max(int(name.AsString().size()), kShortestName));
        edit.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return edit;
    }

    TKovEdit& Amount(const QString& name)
    {
        TKovEdit& edit = Display(name, {}, 12);
        edit.setAlignment(Qt::AlignRight);
        return edit;
    }

    TKovEdit& Stok_Kodu = Display("Stok_Kodu", {});
    TKovEdit& Stok_Adi = Display("Stok_Adi", {}, 0);
    TKovEdit& Sthar_Gcmik = Amount("Sthar_Gcmik");
    TKovEdit& Sthar_Gcmik2 = Amount("Sthar_Gcmik2");
    TKovEdit& Sthar_Bf = Amount("Sthar_Bf");
    TKovEdit& Tutar = Amount("Tutar");
    TableView& Kalem_XG = Add<TableView>("Kalem_XG");
};

} // namespace

void MustahsilDetayGoster(const QString& number, TBasisKovForm& owner, std::optional<int> branch)
{
    TMustIzleForm(owner.OwnedContext(), number, branch).ShowModal();
}

} // namespace tavelmor
