/*
 * Shows and saves the one record that holds the certifier's details for a business unit and
 * branch. The constructor lays out the fields, opens the query for those two keys and fills the
 * contract date by hand; the save button writes keys and date back into the record and posts it.
 */
#include "ledger/accounts/certification_form.h"

#include "platform/message_box.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Kaydedildi{2109};
} // namespace msg

} // namespace

TFrmBformMasEk::TFrmBformMasEk(const ProgramContext& context, int unit, int branch)
    : TKovForm(context), unit_(unit), branch_(branch)
{
    SetCaption("Tam Tasdik Düzenleyen Bilgileri Girişi");
    const PartyFields fields(*this, DSMASEK);
    Form{
        Row{Column{Group{"Kimlik Bilgileri", fields.Profession("Düzenleyen Tipi", "TTSTIPI"), fields.Identity("TTS")},
                   Stretch{}},
            Column{fields.Contract("TTS", neSozTarihi, "TTSIRT"), fields.Address("TTS")}},
        Buttons{btnKaydetDek},
    }
        .AttachTo(*this);
    btnKaydetDek.OnClick += [this] { btnKaydetDekClick(); };

    XQMASEK.SetSQL("SELECT * FROM BFORMMASEK WHERE ISLETME_KODU = :isletme AND SUBE_KODU = :sube",
                   {{"isletme", unit}, {"sube", branch}});
    XQMASEK.DefDBValExceptions = "ISLETME_KODU;SUBE_KODU";
    XQMASEK.AfterOpenOpr = aoFirst;
    XQMASEK.AfterInsertOpr = aiFirst;
    XQMASEK.AfterUpdateOpr = auFirst;
    XQMASEK.Open();
    // The date can be copied only once the query is open, and btnKaydetDekClick later compares
    // against this same column.
    neSozTarihi.SetValue(XQMASEK["TTSTARIHI"].Value());
}

void TFrmBformMasEk::btnKaydetDekClick()
{
    // The keys are set on each save, so that a record new to the table also gets its unit and
    // branch.
    XQMASEK["ISLETME_KODU"] = unit_;
    XQMASEK["SUBE_KODU"] = branch_;
    // A date left as it was shown leaves the column to what another station may have saved meanwhile.
    if (neSozTarihi.AsDate().isValid() && neSozTarihi.AsDate() != XQMASEK["TTSTARIHI"].AsDate())
        XQMASEK["TTSTARIHI"] = neSozTarihi.AsDate();
    XQMASEK.Post();
    Tell(msg::Kaydedildi);
}

} // namespace tavelmor
