#pragma once

// Where the value of a declaration's field, grid or grid cell comes from.

#include "core/db/rows.h"
#include "platform/messages.h"

#include <QList>
#include <QString>

namespace tavelmor {

class ComponentOwner;

/// The kind of a definition; the ordinals are stored in TANIMTIPI.
enum class TBynTanimTip { atSabitDeger = 0, atScript = 1, atHesapKodu = 2, atSql = 3 };
/// The period of an account line (DONEMI).
enum class TBynDonem { dAylik = 0, dYillik = 1, dGecenAy = 2, dGecenAyDevir = 3, dGecenYilDevir = 4 };
/// What an account line sums (BAKIYETIPI).
enum class TBynBakiyeTip { btBakiye = 0, btBorcTutar = 1, btAlacakTutar = 2, btBorcBakiye = 3, btAlacakBakiye = 4 };
/// The value type of the field that a definition fills.
enum class TPrmTanimDataType { ptdtString, ptdtInteger, ptdtDouble, ptdtDate, ptdtDateTime, ptdtTime };

/// The kinds that a caller lets the definition window offer, in ordinal order.
using TBynTanimTipleri = QList<TBynTanimTip>;
inline constexpr int kTanimTipSayisi = 4;
inline constexpr int kDonemSayisi = 5;
inline constexpr int kBakiyeTipSayisi = 5;

/// The texts the definition window shows for the ordinals.
Message TanimTipMesaji(TBynTanimTip kind);
Message DonemMesaji(TBynDonem period);
Message BakiyeTipMesaji(TBynBakiyeTip kind);

/// One account line of an account-balance definition.
struct TBynParamTanimTra {
    bool Secim = true; ///< The definition window's tick; not stored.
    qint64 IncKeyNo = 0;
    qint64 Tanim_Id = 0;
    QString HesapKodu; ///< A code ending in "%" is a pattern.
    QString HesapAdi;  ///< From the chart, on loading; not stored.
    TBynDonem Donem = TBynDonem::dAylik;
    TBynBakiyeTip BakiyeTipi = TBynBakiyeTip::btBakiye;
};

/// One definition: a declaration's number and a field name identify it. The form is where macros are resolved.
struct TBynParamTanim {
    explicit TBynParamTanim(ComponentOwner* form = nullptr) : Form(form) {}

    ComponentOwner* Form = nullptr;
    qint64 IncKeyNo = 0; ///< 0 while it is not stored.
    TBynTanimTip TanimTipi = TBynTanimTip::atSabitDeger;
    QString BeyannameNo;
    QString AlanAdi;
    QString Deger; ///< The fixed value.
    QString Data;  ///< The script or the SQL.
    QString Aciklama;
    QList<TBynParamTanimTra> HesapKoduList;
    /// The result of the last SQL-kind computation, which fills grids.
    DbRows DegerHesapSonucu;
};

/// "grdA#1#3" for record 0 and column 2 of grid grdA.
QString GetGridCellParamKey(const QString& gridName, int record, int column);
/// The value type of a grid column by its type name: "Float", the integer names, "DateTime", else text.
TPrmTanimDataType GetPrmTanimDataType(const QString& valueTypeName);
/// The column type name that validation expects for a single field's value type.
QString ColumnTypeName(TPrmTanimDataType type);

} // namespace tavelmor
