#pragma once

namespace tavelmor {

// clang-format off
/// The suite's modules; each value is the module's number.
enum TKovrelModul {
    nmKullanici = 0, nmFatura = 1, nmStok = 4, nmCari = 5, nmKasa = 6, nmMSen = 7, nmBSen = 8, nmMCek = 9,
    nmBCek = 10, nmDekont = 11, nmTavelmor = 12, nmEntegre = 13, nmRapor = 14, nmUretim = 16, nmPOS = 17,
    nmDoviz = 18, nmMustahsilF = 21, nmYardimci = 22, nmDevir = 24, nmLog = 27, nmMaliyetM = 28, nmAMenu = 100,
    nmDizayn = 29, nmKovrel = 255, nmMrp = 30, nmKantar = 31, nmFine = 32, nmDinDepo = 33, nmUAK = 34, nmKKont = 35,
    nDemirbasAMenu = 200, nDemirbas = 201, nDemirEnt = 202, nDemirRap = 203, nDemirKul = 204, nDemirLog = 205,
    nDemirDov = 206, nDemirYar = 207, nDemirWorkFlow = 208, nmDYedek2 = 209, nmDYedek3 = 210, nmDYedek4 = 211,
    nmDYedek5 = 212, nPersonelAMenu = 300, nPersonel = 301, nPerEnt = 302, nPerRap = 303, nPerKul = 304,
    nPerLog = 305, nPerDov = 306, nPerYar = 307, nPHrSistem = 308, nPHrOrg = 309, nPHrIseAlma = 310, nmBanka = 37,
    nmDagitim = 36, nIsletmeAMenu = 400, nIsletme = 401, nIsleRap = 402, nIsleKul = 403, nmWorkFlow = 38,
    nPHrEgitim = 311, nPerWorkFlow = 312, nmExtend = 39, nmTeklif = 40, kdiMaster = 450, kdiRapor = 451,
    kdiKullanici = 452, kdiLog = 453, kdiDesign = 454, nPHrNitelik = 313, nmKNR = 41, kdiTest = 455, nPerButce = 314,
    nPHrPerformans = 315, nmCRM = 42, nPHRKariyer = 316, nPerDizayn = 317, nmMakBkm = 43, nmKPM = 45, nmEKovrel = 44,
    nReserved21 = 921, nReserved22 = 922, nReserved23 = 923, nReserved24 = 924, nmOzelMod1 = 994, nmOzelMod2 = 995,
    nmOzelMod3 = 996, nmOzelMod4 = 997, nmOzelMod5 = 998, nmOzelMod6 = 999, nmKec = 46, nmDisTic = 48, nmKargo = 49,
    nmBildirim = 50, nmWidget = 1000,
};
// clang-format on

/// A module's place, 0 to 95, in the suite's table of modules. Raises for a number that is not in it.
int GetModulIndex(int modul);
/// The number of the module at that place.
int GetModulNumber(int index);

} // namespace tavelmor
