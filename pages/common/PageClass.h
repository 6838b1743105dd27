#pragma once
// Makes a page class known under its ProgID "QDV730DTM.<class>": to the toolkit, so that hosts
// build it from their stored layouts, and to the library's class table, so that a frame (or the
// documentation) creates it. One static PageClass per page source file:
//
//   const PageClass<ctlIdent> kClass{"QDV730DTM.ctlIdent"};

#include <memory>

#include "dtm/ClassTable.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

template <class Page>
struct PageClass {
    explicit PageClass(const char* progId)
        : control(progId, [] { return std::make_shared<Page>(); }),
          served(RegisterClassFactory(progId, [progId] { return ui::ControlFactory::create(progId); })) {}

    ui::Registration control;
    bool served;  // False when the class table has no row for the ProgID
};

}  // namespace QDV730DTM
