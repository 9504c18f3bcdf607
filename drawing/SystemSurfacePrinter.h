#pragma once
// The loading progress line. This system shows no progress text: printing is
// accepted and nothing is drawn.

class CSystemSurfacePrinter {
public:
    static CSystemSurfacePrinter* Instance();           // made on first use

    int         Print(const char* text, bool flush = true, int line = 0);  // 0

private:
                CSystemSurfacePrinter() {}
};
