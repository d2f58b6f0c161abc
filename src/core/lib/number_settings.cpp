/*
 * Decides how many decimals are shown for each kind of number. GetNumberDisplay works them out for
 * a user and program, from the payroll session's own values or else from special parameters, and
 * the overloads with a user pass on one half of its result. The control functions ask the
 * NumberDisplaySettings service instead, and get the defaults when there is none.
 */
#include "core/lib/number_settings.h"

#include "core/lib/special_parameters.h"
#include "core/session/payroll_session.h"
#include "platform/services.h"

#include <optional>

namespace tavelmor {
namespace {

constexpr std::pair<TNDSType, const char*> kinds[] = {
    {ndstMiktar, "MIKTAR"},           {ndstOran, "ORAN"},   {ndstTutar, "TUTAR"}, {ndstDovTutar, "DOVTUTAR"},
    {ndstFirmaDovTut, "FIRMADOVTUT"}, {ndstFiyat, "FIYAT"}, {ndstKur, "KUR"},     {ndstDovFiyat, "DOVFIYAT"},
};
/// All that an amount has.
constexpr int mostPlaces = 8;

NumberDisplay DisplayOf(const QWidget* control)
{
    auto* settings = FindService<NumberDisplaySettings>();
    return settings ? settings->For(control) : NumberDisplay();
}

} // namespace

NumberDisplay GetNumberDisplay(int user, int module, int program)
{
    const QString sections[] = {"ONDALIK_" + QString::number(user), "ONDALIK"};
    const QString ofProgram = QString("_%1_%2").arg(module).arg(program);
    // For user 5, module 12 and program 4, TUTAR is looked up as ONDALIK_5/TUTAR_12_4,
    // ONDALIK_5/TUTAR, ONDALIK/TUTAR_12_4 and ONDALIK/TUTAR; the first that is set wins.
    const auto setting = [&](const QString& name) -> std::optional<QString> {
        for (const QString& section : sections) {
            for (const QString& key : {QString(name + ofProgram), name}) {
                if (GetPrgParamBool(section, key))
                    return GetCustomParamValue(section, key);
            }
        }
        return {};
    };

    NumberDisplay display;
    // The payroll keeps its own places, which it sets by the company's year.
    if (const auto* payroll = HasSession() ? dynamic_cast<const TPG_VClass*>(&Session()) : nullptr) {
        std::ranges::transform(payroll->NDSVals, display.places.begin(), [](int places) { return short(places); });
    } else {
        for (const auto& [kind, name] : kinds) {
            bool valid = false;
            // A missing setting becomes empty text, which fails to convert, so the default stays;
            // 12 is cut to 8 and -1 to 0.
            if (const int places = setting(name).value_or(QString()).toInt(&valid); valid)
                display.places[kind] = short(std::clamp(places, 0, mostPlaces));
        }
    }
    const int product = HasSession() ? Session().GetUrunTipi() : ptCommercial;
    // Only whether the setting is found counts here, not its text.
    if (product != ptBusiness && product != ptUserDefined && setting("SIFIRGOSTERME"))
        display.kind = notSifirGosterme;
    return display;
}

TNDSVal GetNDSVal()
{
    return GetControlNDSVal(nullptr);
}

TNDSVal GetNDSVal(int user, int module, int program)
{
    return GetNumberDisplay(user, module, program).places;
}

TNDSOndalikTipi GetNDSOndalikTipi(int user, int module, int program)
{
    return GetNumberDisplay(user, module, program).kind;
}

TNDSVal GetControlNDSVal(const QWidget* control)
{
    return DisplayOf(control).places;
}

TNDSOndalikTipi GetControlNDSOndalikTipi(const QWidget* control)
{
    return DisplayOf(control).kind;
}

} // namespace tavelmor
