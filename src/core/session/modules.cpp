/*
 * Translates between a module's number and its place in one fixed table, and tells the message
 * code which module's texts to use. The place is the position in the array, not the numeric order:
 * nmAMenu, 100, is at 21 and nmDizayn, 29, at 22, so the search is linear and moving an entry
 * changes the places of others.
 */
#include "core/session/modules.h"

#include "core/session/session.h"
#include "platform/errors.h"

#include <algorithm>
#include <array>

namespace tavelmor {
namespace {

// clang-format off
constexpr std::array<TKovrelModul, 96> modules = {
    nmKullanici, nmFatura, nmStok, nmCari, nmKasa, nmMSen, nmBSen, nmMCek, nmBCek, nmDekont, nmTavelmor, nmEntegre,
    nmRapor, nmUretim, nmPOS, nmDoviz, nmMustahsilF, nmYardimci, nmDevir, nmLog, nmMaliyetM, nmAMenu, nmDizayn,
    nmKovrel, nmMrp, nmKantar, nmFine, nmDinDepo, nmUAK, nmKKont, nDemirbasAMenu, nDemirbas, nDemirEnt, nDemirRap,
    nDemirKul, nDemirLog, nDemirDov, nDemirYar, nDemirWorkFlow, nmDYedek2, nmDYedek3, nmDYedek4, nmDYedek5,
    nPersonelAMenu, nPersonel, nPerEnt, nPerRap, nPerKul, nPerLog, nPerDov, nPerYar, nPHrSistem, nPHrOrg, nPHrIseAlma,
    nmBanka, nmDagitim, nIsletmeAMenu, nIsletme, nIsleRap, nIsleKul, nmWorkFlow, nPHrEgitim, nPerWorkFlow, nmExtend,
    nmTeklif, kdiMaster, kdiRapor, kdiKullanici, kdiLog, kdiDesign, nPHrNitelik, nmKNR, kdiTest, nPerButce,
    nPHrPerformans, nmCRM, nPHRKariyer, nPerDizayn, nmMakBkm, nmKPM, nmEKovrel, nReserved21, nReserved22, nReserved23,
    nReserved24, nmOzelMod1, nmOzelMod2, nmOzelMod3, nmOzelMod4, nmOzelMod5, nmOzelMod6, nmKec, nmDisTic, nmKargo,
    nmBildirim, nmWidget,
};
// clang-format on

/// While no program runs, the only messages that can be asked for are this module's own.
int ResolveMessageModule(int modul)
{
    if (modul == kCurrentMessageModule)
        modul = HasSession() && Session().GetModulNo() != nmAMenu ? Session().GetModulNo() : kOwnMessageModule;
    // Looking the number up and reading it back gives the same number; the gain is the check, as a
    // number outside the table raises here.
    return modules[GetModulIndex(modul)];
}

// Installed during static initialisation, with no call from elsewhere; the comma operator just
// gives the constant its value.
const bool resolverInstalled = (SetMessageModuleResolver(ResolveMessageModule), true);

} // namespace

int GetModulIndex(int modul)
{
    const auto found = std::find(modules.begin(), modules.end(), modul);
    if (found == modules.end())
        throw Exception(QString("%1 numaralı modul bulunamadı").arg(modul));
    return static_cast<int>(found - modules.begin());
}

int GetModulNumber(int index)
{
    return modules.at(index);
}

} // namespace tavelmor
