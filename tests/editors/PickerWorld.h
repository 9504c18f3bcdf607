#pragma once
// A playfield for the brick picker's tests: the shipped styles, a round of
// its own for unique names, recording services, and bricks laid by name at a
// place, each on its sprite in the playfield's brick list.

#include <gtest/gtest.h>

#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayout.h"
#include "framework/LayeredSprite.h"
#include "tests/common/BrickFixtures.h"

class CPickerWorld {
public:
    // The game's rounds as the playfield asks for them: one round of our own, round 0.
    class CRoundServices : public BrickFixtures::CRecordingGameServices {
    public:
        CBrickLayout* GetRound(uint32_t) override   { return &m_Round; }
        uint32_t GetTotalNumberOfRounds() override  { return 1; }
        CBrickLayout m_Round;
    };

    CPickerWorld() {
        m_pPreviousGame = CPlayfieldGameServices::Install(&m_Game);
        m_pPreviousBricks = CBrickGameServices::Install(&m_Bricks);
        if (CBrickBackgroundServices::Get()->GetBackgroundList()->GetNumItems() == 0)
            m_pPreviousThemes = CBrickBackgroundServices::Install(&m_ThemeNames);
        else
            m_KeepThemes = true;
    }
    ~CPickerWorld() {
        m_Game.m_Round.DetachBrickBaseAIFromAllSprites();  // the round's bricks are its own
        m_Playfield.DestryAllSprites();
        CPlayfieldGameServices::Install(m_pPreviousGame);
        CBrickGameServices::Install(m_pPreviousBricks);
        if (!m_KeepThemes)
            CBrickBackgroundServices::Install(m_pPreviousThemes);
    }

    // A normal brick of the round, of that scripting name at (x, y) of the
    // layout, on its sprite in the playfield's brick list (as the level
    // editor lays the round's bricks).
    CBrickBase* Lay(const char* name, float x, float y = 200.0f) {
        CBrickNormal* brick = new CBrickNormal;
        EXPECT_TRUE(brick->UseThisStyleSheet(m_Data.Style("Common/Normal")));
        brick->SetBrickPosition(CFPoint(x, y));
        brick->SetScriptingName(name);
        m_Game.m_Round.AddBrick(brick);
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        m_Playfield.GetBrickList()->Add(sprite);
        return brick;
    }
    // The middle of the brick's picture on the playfield, where a press hits it.
    static CPoint Middle(const CBrickBase* brick) {
        const CSprite* sprite = brick->GetOwnerSprite();
        CRect box;                                      // around the hot spot
        sprite->GetBoundingRect(&box);
        return CPoint(sprite->m_IntPosition.x + (box.left + box.right) / 2,
                      sprite->m_IntPosition.y + (box.top + box.bottom) / 2);
    }

    CBrickSampleData                    m_Data;
    CRoundServices                      m_Game;
    BrickFixtures::CRecordingBrickServices m_Bricks;
    BrickFixtures::CThemeNames          m_ThemeNames;
    CPlayfieldGameServices*             m_pPreviousGame = nullptr;
    CBrickGameServices*                 m_pPreviousBricks = nullptr;
    CBrickBackgroundServices*           m_pPreviousThemes = nullptr;
    bool                                m_KeepThemes = false;
    CPlayfield                          m_Playfield;
};
