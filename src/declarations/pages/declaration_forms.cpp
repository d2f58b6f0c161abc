// The declarations whose page does all they need: stamp duty, VAT 2, tourism contribution and corporate tax. Each is
// its definition and the programs that open it.

#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/page_messages.h"

namespace tavelmor::pages {

namespace {

// The stamp duty keeps the window's own caption outside its parameters.
const PageForm kDamgaBeyan{.resName = "DamgaByn",
                           .pages = 2,
                           .parameterProgram = 254,
                           .declarationProgram = 253,
                           .firstInput = "txtVerkim",
                           .caption = msg::BeyanForm,
                           .parameterCaption = msg::DamgaParametreleri};

const PageForm kKdv2Beyan{.resName = "Kdv2Byn",
                          .pages = 2,
                          .parameterProgram = 282,
                          .declarationProgram = 283,
                          .firstInput = "txt1",
                          .caption = msg::Kdv2Beyannamesi,
                          .parameterCaption = msg::Kdv2Parametreleri};

const PageForm kTurizmBeyan{.resName = "turizm",
                            .pages = 2,
                            .parameterProgram = 294,
                            .declarationProgram = 293,
                            .firstInput = "txt1",
                            .caption = msg::TurizmBeyannamesi,
                            .parameterCaption = msg::TurizmParametreleri};

const PageForm kKurumlarBeyan{.resName = "kurumlar",
                              .pages = 2,
                              .parameterProgram = 298,
                              .declarationProgram = 297,
                              .firstInput = "txt1",
                              .caption = msg::KurumlarBeyannamesi,
                              .parameterCaption = msg::KurumlarParametreleri};

} // namespace

REGISTER_PAGE_FORM(TFrmDamgaBeyan, kDamgaBeyan);
REGISTER_PAGE_FORM(TFrmKdv2Beyan, kKdv2Beyan);
REGISTER_PAGE_FORM(TFrmTurizmBeyan, kTurizmBeyan);
REGISTER_PAGE_FORM(TFrmKurumlarBeyan, kKurumlarBeyan);

} // namespace tavelmor::pages
