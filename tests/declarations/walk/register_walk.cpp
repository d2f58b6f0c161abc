/*
 * Seeds the database with declarations and drives the register's window to open them, one for each
 * pair of type and version that a test takes from OfferedVersions. A test stores the pair, opens
 * the number it gets back and discards the window again. The register's window is opened at the
 * first need and reused until TearDown, while the stored numbers count up from 1 within a test.
 */
#include "declarations/walk/register_walk.h"

#include "platform/widgets/user_input.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {

QString Offered::Name() const
{
    return GetBeyannameTipiText(tipi) + " " + surum;
}

QList<Offered> OfferedVersions()
{
    QList<Offered> offered;
    for (const BeyannameTipiRow& family : BeyannameTipleri()) {
        for (const QString& surum : family.surumler)
            offered << Offered{family.tipi, surum};
    }
    return offered;
}

void RegisterWalk::SetUp()
{
    CompanyTest::SetUp();
    Sql(QString("INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('%1', 'İSTANBUL', 'BEŞİKTAŞ') "
                "ON CONFLICT DO NOTHING")
            .arg(kTaxOffice));
}

void RegisterWalk::TearDown()
{
    delete register_;
    CompanyTest::TearDown();
}

QString RegisterWalk::Store(const Offered& offered)
{
    const BeyannameTipiRow& family = BeyannameTipiBilgisi(offered.tipi);
    // value(0) yields a default entry where a family lists no period type, instead of reading past
    // the list.
    const int donemTipi = family.donemTipleri.value(0).value;
    const bool quarterly = !family.donemSecilir && donemTipi == 1;
    const QString number = QString::number(++stored_).rightJustified(15, u'0');
    Sql(QString("INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY, "
                "DONEM, DONEMTIPI, VERGIDAIRENO, DURUM) VALUES ('%1', %2, '%3', 2025, %4, 2025, %5, %6, %7, '%8', 0)")
            .arg(number)
            .arg(int(offered.tipi))
            .arg(offered.surum)
            .arg(family.donemSecilir || quarterly ? 1 : 3)
            .arg(3)
            .arg(family.donemSecilir ? 1 : 0)
            .arg(donemTipi)
            .arg(kTaxOffice));
    return number;
}

TFrmBeyannameBase* RegisterWalk::OpenFromRegister(const QString& number)
{
    if (!register_)
        register_ = ProgramRegistration::Find("TfBeyannameKayit")->Run({.module = 12, .program = 319}, false);
    if (!register_)
        return nullptr;
    // An earlier declaration may still be in front, and the result is read from the active window.
    register_->Activate();
    if (!EnterValue(*register_->FindComponent("BEYANNAMENO"), number))
        return nullptr;
    ClickComponent(*register_->FindComponent("BynGoruntule"));
    return dynamic_cast<TFrmBeyannameBase*>(TBasisKovForm::Active());
}

void RegisterWalk::Discard(TFrmBeyannameBase* window)
{
    // Close may destroy the window, so the guarded pointer tells whether anything is left to
    // delete; a null window passes too.
    const QPointer<TFrmBeyannameBase> open = window;
    messages.AnswerNext(Answer::No);
    if (open)
        open->Close();
    delete open.data();
    messages.unclaimed.clear();
    messages.questions.clear();
    messages.answers.clear();
}

} // namespace tavelmor
