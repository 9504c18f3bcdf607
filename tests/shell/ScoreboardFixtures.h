#pragma once
// The scoreboard's data for tests: a "UI Layout" among the general objects,
// the two number fonts (small for the numbers, large for the highlight) and,
// when asked, a change effect of solid frames in the default sequence list.

#include <cstdint>
#include <memory>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "framework/Sequence.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "objects/GeneralObjectArray.h"
#include "shell/ScoreBoardLayout.h"
#include "shell/ScoreboardNumber.h"

class CScoreboardData {
public:
    enum : unsigned int { kNumbersFont = 0, kHighlightFont = 1 };

    CScoreboardData() {
        m_pLayout = new CUILayout;
        CGeneralObjectArray::Instance().AddObjectToList(m_pLayout, "UI Layout");
        CUILayout::ForgetLookUp();
        FontList.AddObjectToList(NewFont(10.0f), "Fonts/Numbers");
        FontList.AddObjectToList(NewFont(24.0f), "Fonts/Highlight");
        Layout().m_NumbersFont = kNumbersFont;
        Layout().m_LabelFont = kNumbersFont;
        Layout().m_HighlightedNumbersFont = kHighlightFont;
        Layout().m_LevelNameFont = kNumbersFont;
        for (CScoreboardNumber* number : {&TotalRings, &ExtraLives, &RingsOnLevel, &BallSpeed})
            number->Reset();
    }
    ~CScoreboardData() {
        CGeneralObjectArray::Instance().RemoveAll();
        CUILayout::ForgetLookUp();
        FontList.RemoveAll();
        DefaultSequenceList.RemoveAll();
    }

    // An effect of the given solid frames (8 x 8, hot spot at the corner) at the rate.
    void AddEffect(const CColor* colours, uint32_t count, float fps) {
        CSequence* effect = new CSequence;
        for (uint32_t i = 0; i < count; ++i) {
            CFrame* frame = new CFrame;
            frame->Initialize(8, 8, 32);
            frame->FillBox(0, 0, 8, 8, colours[i]);
            effect->AddFrame(frame);
        }
        effect->SetFPS(fps);
        Layout().m_NumberChangedEffect = DefaultSequenceList.AddObjectToList(effect, "Number Changed Effect");
    }

    CScoreBoardLayout& Layout() { return *m_pLayout->m_pScoreBoard; }

private:
    static CFont* NewFont(float size) {
        CFont* font = new CFont;
        font->SetPointSize(size);
        return font;
    }

    CUILayout* m_pLayout;                           // the list's
};
