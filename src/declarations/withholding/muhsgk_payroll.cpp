#include "declarations/withholding/muhsgk_form.h"

namespace tavelmor {

void TFrmBeyannameMuhSgk::BordrodanVergiyeTabiIslemler() {}
void TFrmBeyannameMuhSgk::BordrodanSgkBildirimleri() {}
void TFrmBeyannameMuhSgk::KovrelBordrodanGetir(const QString&) {}
bool TFrmBeyannameMuhSgk::HasFirstCellParameter(const QString&)
{
    return false;
}

} // namespace tavelmor
