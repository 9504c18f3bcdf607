#pragma once
// A horizontal bar filling with a value between a minimum and a maximum, with
// a caption over it: its title, or its title format filled with the value and
// the maximum ("%g" takes them as floats, "%d" rounded to whole numbers).

#include <cstdint>

#include "foundation/JString.h"
#include "windows/JWindow.h"

class CJProgressBar : public CJWindow {
public:
                            CJProgressBar(const CJWindow* parent, float maxValue);     // 0 ... maxValue
                            CJProgressBar(const CJWindow* parent, float minValue, float maxValue);
                            ~CJProgressBar() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // fill, bevel, caption; no children
    void                    SetValue(int value) override        { SetValue(float(value)); }

    virtual void            SetValue(float value);      // the unit value and the caption follow
    virtual int             GetValueInt() const                 { return int(m_Value); }   // toward zero
    virtual float           GetValue() const                    { return m_Value; }

    void                    SetRange(float minValue, float maxValue)   { m_MinValue = minValue; m_MaxValue = maxValue; }
    void                    SetTitleFormat(const CJString& format)     { m_TitleFormat = format; }
    const CJString&         GetTitleFormat() const              { return m_TitleFormat; }
    float                   GetUnitValue() const                { return m_UnitValue; }
    float                   GetMinValue() const                 { return m_MinValue; }
    float                   GetMaxValue() const                 { return m_MaxValue; }
    // (value - min) / (max - min); an empty range answers 0 below the maximum, 1 from it on.
    float                   ScaleToUnitValue(float value) const;
    int                     GetFillWidth(int innerWidth) const; // the filled pixels, 0 ... innerWidth

protected:
    void                    Init();                     // the size, then the minimum as value

    CJString                m_TitleFormat;
    float                   m_Value;
    float                   m_UnitValue;                // the value scaled to 0 ... 1
    float                   m_MinValue;
    float                   m_MaxValue;
};
