#pragma once
// The loading-message printer: loaders hand it progress texts while lists,
// archives and images load. This system shows no progress text: printing is
// accepted and nothing is drawn; the printer only keeps its size, switch and
// indent.

#include <cstdint>

class CSystemSurfacePrinter {
public:
    static CSystemSurfacePrinter* Instance();           // made on first use

    void        SetSurfaceWidthAndHeightAndEnable(uint32_t width, uint32_t height);
    void        Enable()                                { m_Enabled = 1; }
    void        Disable()                               { m_Enabled = 0; }
    bool        IsEnabled() const                       { return m_Enabled != 0; }
    void        Indent();                               // when enabled: one step right, not past the width
    void        Exdent();                               // when enabled: one step left, not below 0
    uint32_t    GetIndent() const                       { return m_Indent; }
    void        SetIndent(uint32_t indent)              { m_Indent = indent; }
    uint32_t    GetSurfaceWidth() const                 { return m_SurfaceWidth; }
    uint32_t    GetSurfaceHeight() const                { return m_SurfaceHeight; }

    int         Print(const char* text, bool flush = true, int line = 0);  // 0

private:
                CSystemSurfacePrinter();

    uint32_t    m_Enabled;
    uint32_t    m_SurfaceWidth;
    uint32_t    m_SurfaceHeight;
    uint32_t    m_IndentStep;
    uint32_t    m_Indent;
};
