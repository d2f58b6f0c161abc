#include "ledger/vouchers/document_panel.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/session/session.h"
#include "platform/data/data_set.h"
#include "platform/formats.h"

#include <QScopedValueRollback>

namespace tavelmor {

namespace {

constexpr Message kDocumentTypes[] = {
    Message{-5669}, Message{-322}, Message{-328}, Message{-330}, Message{-318}, Message{-324}, Message{2804},
    Message{2805},  Message{-326}, Message{2806}, Message{2807}, Message{2808}, Message{2809},
};
constexpr int kRatePlaces = 4;

QString DovizKoduGetir(int currency)
{
    return SelectValue("SELECT CURRENCYCODE FROM " + SystemDbTableName("TBLEFATDOV") +
                           " WHERE KOVRELCURRENCYCODE = :tip",
                       {{"tip", currency}})
        .AsString();
}

} // namespace

DocumentPanel::DocumentPanel(TDataSet& line, Ledger ledger) : line_(line), ledger_(ledger)
{
    LayoutItems fields{Above{2468, cbBelgeTuru}, Above{Lbl_neBelgeNo, neBelgeNo}, Above{2369, neBelgeTarih}};
    if (ledger == Ledger::Statutory)
        fields.push_back(Above{-5115, neOdemeTur});
    if (ledger == Ledger::Statutory && Session().Doviz_Takibi) {
        fields.insert(fields.end(), {Above{"Kur", neKur, comboCurrencyCodes}, Above{2624, neDovKurTarih},
                                     Above{2627, neKaynakDovKur, NEDovKurAcikBil}});
    } else {
        fields.push_back(Stretch{});
    }
    Row(fields).AttachTo(*this);

    neKur.setAlignment(Qt::AlignRight);
    // The rate's date shows the line's date beside the rate: a display, as the rate is.
    neDovKurTarih.SetReadOnly(true);
    neDovKurTarih.SetTabStop(false);
    FillDocumentTypes();
    neKaynakDovKur.OnExit += [this] { DescribeSourceRate(); };
    for (Event<>* change : {&cbBelgeTuru.OnChange, &neBelgeNo.OnChange, &neBelgeTarih.OnChange, &neOdemeTur.OnChange,
                            &neKaynakDovKur.OnChange})
        *change += [this] { Changed(); };
}

void DocumentPanel::FillDocumentTypes()
{
    if (ledger_ == Ledger::Ifrs) {
        cbBelgeTuru.SetItems({"Banka", "Cari", "Çek", "Dekont", "Fatura", "Kasa", "Müstahsil", "Personel", "Senet"});
        return;
    }
    for (const Message type : kDocumentTypes)
        cbBelgeTuru.AddItem(type);
    for (const QString& used :
         SelectTexts("SELECT DISTINCT BELGE_TIPI FROM TAVFISEK WHERE SUBE_KODU = :sube AND BELGE_TIPI <> '' ORDER BY 1",
                     {{"sube", Session().GetSubeKodu()}})) {
        if (!cbBelgeTuru.Items().contains(used))
            cbBelgeTuru.AddItem(used);
    }
}

void DocumentPanel::BelgeBilgisiGoster(const VoucherKey& key, QDate voucherDate, bool editable)
{
    DbRow stored;
    if (line_.State() != dsInsert) {
        // The lines' view gives a stored line without its document row too: whether the row is there is asked apart.
        stored = SelectRow(QString(R"(SELECT R.*, EXISTS (SELECT 1 FROM TBLTAVFISEK E
                                                         WHERE (E.TAVYIL_KODU, E.TAVAY_KODU, E.TAVFISNO, E.TAVSIRA) =
                                                               (R.YIL_KODU, R.AY_KODU, R.FISNO, R.SIRA)) CLC_BELGESATIRI
                                      FROM TAVFISEKR R)") +
                               kWhereLines + "AND SIRA = :sira",
                           key.ToParams({{"sira", line_["SIRA"].Value()}}));
    }
    editable_ = editable;
    for (Control* edit : std::initializer_list<Control*>{&cbBelgeTuru, &neBelgeNo, &neBelgeTarih, &neOdemeTur})
        edit->SetEnabled(editable);
    // The number's caption is the way from a posted line to its document, and such a line's document is not typed.
    Lbl_neBelgeNo.SetEnabled(editable || Lbl_neBelgeNo.KovFormLinkEnabled());
    // Only a line without a document row takes the voucher's date; a stored document without a date keeps none, as
    // the e-ledger's preparation leaves a line of the bank's interest or of an exchange difference.
    ShowDocument(stored, stored && stored["CLC_BELGESATIRI"].AsBool() ? QDate() : voucherDate);
    ShowRate(line_["TARIH"].AsDate());
}

void DocumentPanel::ShowDocument(const DbRow& row, QDate fallbackDate)
{
    ShowDocument({.BELGE_TIPI = row["BELGE_TIPI"].AsString(),
                  .BELGE_NO = row["BELGE_NO"].AsString(),
                  .TARIH = row["BELGE_TARIHI"].IsNull() ? fallbackDate : row["BELGE_TARIHI"].AsDate(),
                  .OdemeTuru = row[spare::tavfisek::OdemeTuru].AsString(),
                  .KAYNAKDOVKUR = row["KAYNAKDOVKUR"].AsString()});
}

void DocumentPanel::ShowDocument(const TavfisekRec& document)
{
    const QScopedValueRollback showing(showing_, true);
    cbBelgeTuru.SetValue(document.BELGE_TIPI);
    neBelgeNo.SetText(document.BELGE_NO);
    neBelgeTarih.SetValue(document.TARIH);
    neOdemeTur.SetText(document.OdemeTuru);
    neKaynakDovKur.SetText(document.KAYNAKDOVKUR);
}

void DocumentPanel::SetDocumentDate(QDate date)
{
    neBelgeTarih.SetValue(date);
}

void DocumentPanel::ShowRate(QDate date)
{
    if (ledger_ == Ledger::Ifrs)
        return;
    const int currency = line_["DOVIZTIP"].AsInteger();
    const Decimal foreign = line_["DOVIZTUT"].AsDecimal();
    neKur.SetText(foreign > 0 ? FormatNumber(line_["TUTAR"].AsDecimal() / foreign, kRatePlaces) : "0");
    comboCurrencyCodes.SetText(foreign > 0 ? DovizKoduGetir(currency) : QString());
    neDovKurTarih.SetValue(foreign > 0 ? date : QDate());
    neKaynakDovKur.SetEnabled(editable_ && currency > 0);
    DescribeSourceRate();
}

void DocumentPanel::DescribeSourceRate()
{
    // A line without a currency has no rate to describe, whatever source its document names.
    const QString rate = neKaynakDovKur.Text().trimmed();
    const QString date = neDovKurTarih.Text().trimmed();
    NEDovKurAcikBil.SetText(rate.isEmpty() || date.isEmpty() ? QString() : date + " tarihli " + rate);
}

void DocumentPanel::Changed()
{
    // The document is saved with its line, so changing it alone must give the line something to save, and a new
    // line something typed that a pick in the grid must not drop.
    if (!showing_ && line_.Active() && (line_.Editing() || !line_.IsEmpty()))
        line_["SUBELI"] = Variant(line_["SUBELI"].Value());
}

TavfisekRec DocumentPanel::TakeDocument()
{
    const QString type = cbBelgeTuru.Text().trimmed();
    if (ledger_ == Ledger::Statutory && !type.isEmpty() && !cbBelgeTuru.Items().contains(type))
        cbBelgeTuru.AddItem(type);
    return TypedDocument();
}

TavfisekRec DocumentPanel::TypedDocument() const
{
    return {.BELGE_TIPI = cbBelgeTuru.Text().trimmed(),
            .BELGE_NO = neBelgeNo.Text().trimmed(),
            .TARIH = neBelgeTarih.AsDate(),
            .TAVSIRA = line_["SIRA"].AsInteger(),
            .TAVFISNO = line_["FISNO"].AsString(),
            .OdemeTuru = neOdemeTur.Text().trimmed(),
            .KAYNAKDOVKUR = neKaynakDovKur.Text().trimmed()};
}

} // namespace tavelmor
