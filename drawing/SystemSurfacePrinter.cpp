#include "drawing/SystemSurfacePrinter.h"

CSystemSurfacePrinter* CSystemSurfacePrinter::Instance() {
    static CSystemSurfacePrinter s_Printer;
    return &s_Printer;
}

int CSystemSurfacePrinter::Print(const char*, bool, int) { return 0; }
