/*
 * Writes current account movements through a stored procedure and answers which ledger account,
 * type and currency belong to a current account. A movement is written only after the accounts it
 * touches have been tested for locks. The ledger account comes from the integration settings, the
 * contract or the account card, in that order of precedence. Closing of open items and line
 * descriptions are handed to services, chosen by special parameters or by whether the service is
 * there.
 */
#include "ledger/posting/current_accounts.h"

#include "core/db/procedure_call.h"
#include "core/lib/database_checks.h"
#include "core/lib/desktop.h"
#include "core/lib/lookup.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/session/integration_settings.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/posting_line.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/whole_characters.h"

namespace tavelmor {

namespace msg {
constexpr Message KapatilacakHareketYok{1360, 11};
constexpr Message CariBaskasindaKapatiliyor{-6378};
} // namespace msg

namespace {

// The program number under which the decimals are read, whatever program makes the call.
constexpr int kMovementProgram = 9;

/// Every account that the operation would touch.
QStringList AccountsOf(const Cahar_rec& movement)
{
    // A new movement has no stored row yet, so its own account is the only one to test.
    if (movement.operation == RowOperation::Insert)
        return {movement.CARI_KOD};
    if (movement.INC_KEY_NUMBER > 0) {
        // The account is read from the stored row, since the movement passed in may name another.
        // Moving a record from account A to B tests both.
        QStringList accounts = SelectTexts("SELECT CARI_KOD FROM CAHAR WHERE INC_KEY_NUMBER = :anahtar",
                                           {{"anahtar", movement.INC_KEY_NUMBER}});
        // A change writes the record's account into the movement, which must not move it onto a locked one.
        if (movement.operation == RowOperation::Update && !movement.CARI_KOD.isEmpty() &&
            !accounts.contains(movement.CARI_KOD))
            accounts << movement.CARI_KOD;
        return accounts;
    }
    // A deletion without a record number goes by the reference key, under which movements of
    // several accounts may stand; each account is listed once.
    const KeySearch search{movement.operation == RowOperation::Delete ? movement.ENT_REF_KEY : QString()};
    return SelectTexts("SELECT DISTINCT CARI_KOD FROM CAHAR WHERE" + search.Condition("ENT_REF_KEY"),
                       search.ToParams());
}

// The procedure takes its values by position, so their order here must stay that of its
// parameters. For an insert the new key is read with currval, which sees only numbers drawn on the
// same connection, so another station's insert cannot be mistaken for this one. Other operations
// return -1.
int CaharSPCalistir(const Cahar_rec& m, bool log)
{
    // Only the commercial product rounds to the decimals set for the module; the others keep as
    // many places as Decimal holds.
    const VoucherDecimals decimals = Session().GetUrunTipi() == ptCommercial
                                         ? VoucherDecimals::Read(nmCari, kMovementProgram)
                                         : VoucherDecimals{Decimal::kPlaces, Decimal::kPlaces};
    TKSPCall call("KSP_CAHAR_DBOP");
    call.XQuery.Log = log;
    // A movement without an approval type is an approved one, not one that no list of approved movements shows.
    const QString approval = FirstChar(m.ONAYTIPI, u'A');
    // clang-format off
    call.Run({m.CARI_KOD, DateOrNull(m.TARIH), DateOrNull(m.VADE_TARIHI), m.BELGE_NO.left(15), FirstCharacters(m.ACIKLAMA, 50), m.HKA,
              m.BORC.Round(decimals.amount), m.ALACAK.Round(decimals.amount), m.DOVIZ_TURU,
              m.DOVIZ_TUTAR.Round(decimals.currency), m.RAPOR_KODU, m.EK_KOD, m.HAREKET_TURU, m.SUBE_KODU, m.MIKTAR,
              m.KAPATILMIS_TUTAR, m.ODEME_GUNU, m.PLASIYER_KODU.left(8), m.ENT_REF_KEY.left(50), m.RAPOR_KODU2.left(15),
              m.INC_KEY_NUMBER, m.operation, m.PROJE_KODU.trimmed().left(15), approval, m.ONAYNUM, m.BAGLANTI_NO});
    // clang-format on
    return m.operation == RowOperation::Insert ? SelectValue("SELECT currval('CAHAR_SEQ')").AsInteger() : -1;
}

DbRow CariRow(const QString& cariKod)
{
    return SelectRow("SELECT M_KOD, CARI_TIP, DOVIZLIMI, DOVIZ_TIPI FROM CASABIT WHERE CARI_KOD = :kod",
                     {{"kod", cariKod}});
}

/// Nothing unless the contract is active and names both accounts.
std::optional<QString> ContractAccount(int contract)
{
    const DbRow row =
        contract <= 0
            ? DbRow()
            : SelectRow("SELECT ALISHESAPKODU, BORCHESAPKODU FROM BAGLANTI WHERE BAGLANTINO = :no AND STATUS = 'A'",
                        {{"no", contract}});
    // Nothing is not the same as an empty text here: with nothing the caller falls back to the
    // account card, with an empty text it does not.
    if (row["ALISHESAPKODU"].IsEmpty() || row["BORCHESAPKODU"].IsEmpty())
        return {};
    const int modul = Session().GetModulNo();
    // The module decides the side: nmMSen and nmMCek take the contract's ALISHESAPKODU, nmBSen and
    // nmBCek its BORCHESAPKODU. Any other module gets an empty text, which the caller passes on as
    // its result.
    if (modul == nmMSen || modul == nmMCek)
        return row["ALISHESAPKODU"].AsString();
    return modul == nmBSen || modul == nmBCek ? row["BORCHESAPKODU"].AsString() : QString();
}

} // namespace

CaharResult CaharKaydiYaz(const Cahar_rec& movement, bool log)
{
    // The tests finish before anything is written. The first locked account is reported, and the
    // movement is then left unwritten as a whole.
    for (const QString& account : AccountsOf(movement))
        if (CariKilitliMi(account, Session().GetModulNo(), Session().GetProgramNo(), false))
            return {.lockedAccount = account};
    return {.newKey = CaharSPCalistir(movement, log)};
}

QString BaglantiHesapKodlariGetir(const QString& cariKod, int contract)
{
    // With the ledger integration off the card is not even read, and the result is empty, as for
    // an unknown account.
    const DbRow cari = Session().Mh_Hes_Ent ? CariRow(cariKod) : DbRow();
    if (!cari)
        return {};
    const QChar type = FirstChar(cari["CARI_TIP"].AsString(), u'A');
    const bool supplier = QStringView(u"MS").contains(type);
    if (!supplier && !QStringView(u"ADKTV").contains(type))
        return type == u'I' ? cari["M_KOD"].AsString() : QString();
    const TCari_entegre& settings = Integration().Ent_C;
    // With the switch for its side off, all accounts of that side share the one ledger account
    // from the settings, and neither contract nor card counts.
    if (!(supplier ? settings.tav_satd : settings.tav_mustd))
        return supplier ? settings.sat_hes_kod : settings.must_hes_kod;
    return ContractAccount(contract).value_or(cari["M_KOD"].AsString());
}

std::optional<CariTypeAndCurrency> CariTipDovizGetir(const QString& cariKod)
{
    const DbRow cari = CariRow(cariKod);
    if (!cari)
        return {};
    // A missing type counts as D here, but as A in BaglantiHesapKodlariGetir. T and K are reported
    // as A, and M as S, so callers never see those three letters.
    const QChar type = FirstChar(cari["CARI_TIP"].AsString(), u'D');
    return CariTypeAndCurrency{type == u'T' || type == u'K' ? QChar(u'A')
                               : type == u'M'               ? QChar(u'S')
                                                            : type,
                               cari["DOVIZLIMI"].AsString() == "E", cari["DOVIZ_TIPI"].AsInteger()};
}

bool DovizliCariMi(const QString& cariKod)
{
    return CariTipDovizGetir(cariKod).value_or(CariTypeAndCurrency{}).dovizli;
}

QString CariTavRehber()
{
    return RehberCagir({.Table = "CASABIT",
                        .Columns = {{"M_KOD", "Hesap Kodu"}, {"CARI_KOD", "Cari Kodu"}, {"CARI_ISIM", "Cari İsmi"}},
                        .Title = "Cari Muhasebe Kodları"});
}

QString CariTavAciklamaGetir(int kind, const QString& cariKod, const QString& fallback)
{
    auto* descriptions = FindService<CariLineDescriptions>();
    const QString text =
        descriptions ? descriptions->GetCariTavAciklama(Session().GetModulNo(), Session().GetProgramNo(), kind, cariKod)
                     : QString();
    // The fallback serves both when no service is registered and when the service has no text for
    // the account.
    return text.isEmpty() ? fallback : text;
}

bool OzelHesapKapatmaCalistir(const OpenItemRequest& request)
{
    if (Session().OzHesGostermesin)
        return false;
    // A list that is present but empty is refused with a message; a request without a list goes
    // on, and the closing service deals with it.
    if (request.items && request.items->isEmpty()) {
        Tell(msg::KapatilacakHareketYok);
        return false;
    }
    if (GetPrgParamBool("OZELHES", "KLASIKFORM")) {
        // The cursor lasts until the return, so it covers the whole call. This way skips the test
        // for another station's rows and returns the service's own answer.
        const BusyCursor busy;
        return RequireService<OpenItemClosing>().OzelHesapKapatmaEx(request);
    }
    // A row of this account in the temporary table counts as a closing in progress and stops a
    // second one, unless the parameter switches the test off.
    if (!GetPrgParamBool("OZHES", "FLAGATILMASIN") &&
        Exists("SELECT 1 FROM TBLOZHESAP_TEMP WHERE CARI_KOD = :kod", {{"kod", request.cariKod}})) {
        Tell(msg::CariBaskasindaKapatiliyor);
        return false;
    }
    RequireService<OpenItemClosing>().FormGoster(request);
    // Says that the form was called up, not that items were closed.
    return true;
}

} // namespace tavelmor
