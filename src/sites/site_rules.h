#pragma once

#include "sites/registry.h"

// What each site file offers the site tables (registry.cpp): its rule per reader. A site
// without a rule of its own for a reader takes the generic one.

namespace generic { // every site without a rule of its own (generic.cpp)
extern const ReaderRule barcode, mobile, rf;
}
namespace seoul { // 서울 and its renamed sites dizi, zera, zare (seoul.cpp)
extern const ReaderRule diziBarcode, zeraBarcode, zeraMobile, zareMobile, zareRf, rf;
}
namespace dida { extern const ReaderRule barcode, mobile, rf; }      // dida.cpp
namespace duze { extern const ReaderRule barcode; }                  // duze.cpp
namespace wooseok { extern const ReaderRule barcode; }               // 우석: wooseok.cpp
namespace zo { extern const ReaderRule mobile, rf; }                 // zo, zo대학: zo.cpp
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
namespace dizu { extern const ReaderRule mobile; }                   // dizu.cpp
namespace zu { extern const ReaderRule rf, universityMobile; }       // zu, zu대학: zu.cpp
namespace dovu { extern const ReaderRule mobile; }                   // dovu.cpp
namespace vaze { extern const ReaderRule mobile; }                   // vaze.cpp
namespace dado { extern const ReaderRule mobile; }                   // dado.cpp
namespace davi { extern const ReaderRule mobile; }                   // davi.cpp
namespace vuvu { extern const ReaderRule mobile; }                   // vuvu.cpp
namespace zaza { extern const ReaderRule zazaMobile, rudoMobile; }   // zaza, rudo: zaza.cpp
namespace site03 { extern const ReaderRule rf; }                     // 03: site03.cpp
namespace mini { extern const ReaderRule rf; }                       // 미니: mini.cpp
namespace site0d { extern const ReaderRule rf; }                     // 0D: site0d.cpp
namespace seongnam { extern const ReaderRule rf; }                   // 성남: seongnam.cpp
namespace kwangwoon { extern const ReaderRule rf; }                  // 광운: kwangwoon.cpp
namespace eulji { extern const ReaderRule rf; }                      // 을지, viru: eulji.cpp
namespace zuvo { extern const ReaderRule rf; }                       // zuvo.cpp
namespace vevo { extern const ReaderRule rf; }                       // vevo.cpp
