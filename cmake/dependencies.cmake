# scripts/packages lists the Debian packages that provide these.
find_package(Qt6 REQUIRED COMPONENTS Widgets Network Xml PrintSupport Charts WebEngineWidgets Test)

find_package(PkgConfig REQUIRED)
foreach(package libpq odbc libcrypto libsodium libcurl zlib xlsxwriter libgsf-1 liborcus-0.17 freexl libqpdf)
  pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET ${package})
  add_library(pkg::${package} ALIAS PkgConfig::${package})
endforeach()
