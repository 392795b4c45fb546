#pragma once

#include "sites/registry.h"

struct Normalization;

// What each site file offers the site tables (registry.cpp): its rule per reader and its
// normalization. A site without a rule of its own takes the generic one.

namespace generic { // every site without a rule of its own (generic.cpp)
extern const ReaderRule barcode, mobile, rf;
QString normalize(Normalization &n); // the read unchanged
}
namespace seoul { // 서울 and its renamed sites dizi, zera, zare (seoul.cpp)
extern const ReaderRule diziBarcode, zeraBarcode, zeraMobile, zareMobile, zareRf, rf;
QString diziNormalize(Normalization &n);
QString zeraNormalize(Normalization &n);
QString zareNormalize(Normalization &n);
}
namespace dida { // dida.cpp
extern const ReaderRule barcode, mobile, rf;
QString normalize(Normalization &n);
}
namespace duze { // duze.cpp
extern const ReaderRule barcode;
QString normalize(Normalization &n);
}
namespace wooseok { extern const ReaderRule barcode; }               // 우석: wooseok.cpp
namespace zo { // zo, zo대학: zo.cpp
extern const ReaderRule mobile, rf;
QString universityNormalize(Normalization &n);
}
namespace vu { extern const ReaderRule mobile, universityRf; }       // vu, vu대학: vu.cpp
namespace wonkwang { extern const ReaderRule mobile, rf; }           // 원광: wonkwang.cpp
namespace deokseong { extern const ReaderRule mobile; }              // 덕성: deokseong.cpp
namespace hanse { extern const ReaderRule mobile, rf; }              // 한세: hanse.cpp
namespace semyung { extern const ReaderRule mobile; }                // 세명: semyung.cpp
namespace sogang { extern const ReaderRule mobile; }                 // 서강: sogang_sejong.cpp
namespace sejong { extern const ReaderRule mobile; }                 // 세종: sogang_sejong.cpp
namespace kd { extern const ReaderRule mobile, rf; }                 // KD (VEZ): kd.cpp
namespace jeonju { extern const ReaderRule mobile, rf; }             // 전주: jeonju.cpp
namespace kabo { extern const ReaderRule mobile; }                   // 카보: kabo.cpp
namespace dizu { // dizu.cpp
extern const ReaderRule mobile;
QString normalize(Normalization &n);
}
namespace zu { // zu, zu대학: zu.cpp
extern const ReaderRule rf, universityMobile;
QString universityNormalize(Normalization &n);
}
namespace dovu { // dovu.cpp
extern const ReaderRule mobile;
QString normalize(Normalization &n);
}
namespace vaze { // vaze.cpp
extern const ReaderRule mobile;
QString normalize(Normalization &n);
}
namespace dado { // dado.cpp
extern const ReaderRule mobile;
QString normalize(Normalization &n);
}
namespace davi { // davi.cpp
extern const ReaderRule mobile;
QString normalize(Normalization &n);
}
namespace vuvu { // vuvu.cpp
extern const ReaderRule mobile;
QString normalize(Normalization &n);
}
namespace zaza { // zaza, rudo: zaza.cpp
extern const ReaderRule zazaMobile, rudoMobile;
QString normalize(Normalization &n);
}
namespace site03 { extern const ReaderRule rf; }                     // 03: site03.cpp
namespace mini { extern const ReaderRule rf; }                       // 미니: mini.cpp
namespace site0d { extern const ReaderRule rf; }                     // 0D: site0d.cpp
namespace seongnam { extern const ReaderRule rf; }                   // 성남: seongnam.cpp
namespace kwangwoon { extern const ReaderRule rf; }                  // 광운: kwangwoon.cpp
namespace eulji { // 을지, viru: eulji.cpp
extern const ReaderRule rf;
QString viruNormalize(Normalization &n);
}
namespace zuvo { // zuvo.cpp
extern const ReaderRule rf;
QString normalize(Normalization &n);
}
namespace vevo { // vevo.cpp
extern const ReaderRule rf;
QString normalize(Normalization &n);
}
namespace vodo { QString normalize(Normalization &n); }                // vodo.cpp
namespace zavo { QString normalize(Normalization &n); }                // zavo.cpp
