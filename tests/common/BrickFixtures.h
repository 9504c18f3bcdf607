#pragma once
// Bricks' test fixtures: services that record what bricks report to the game
// (score, destroyed bricks, tutorials), a plug-in that logs the messages it
// hears, a hitter, and a playfield with the shipped styles in which bricks of
// any style are placed at a layout position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickPlugIn.h"
#include "bricks/BrickServices.h"
#include "foundation/TypedDynamicList.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/HitterOfBricks.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/BrickSampleData.h"

namespace BrickFixtures {

// Keeps the game's figures as the quiet services do, counting the times points are added.
class CRecordingGameServices : public CPlayfieldGameServices {
public:
    void SetGameStat(CGameStat stat, int64_t value) override {
        if (stat == kStatPointsScored) {
            m_Score = int(value);
            ++m_ScoreCalls;
        }
        CPlayfieldGameServices::SetGameStat(stat, value);
    }
    int  m_Score = 0;
    int  m_ScoreCalls = 0;
};

class CRecordingBrickServices : public CBrickGameServices {
public:
    void AddBrickDestroyed() override           { ++m_BricksDestroyed; }
    void DisplayTutorial(uint32_t index, bool) override { m_Tutorials.push_back(index); }
    uint32_t GetBackgroundDetailLevel() override { return m_DetailLevel; }
    CFrame* GetGameBufferFrame() override       { return m_pGameBuffer; }
    CObject* GetRootParentObject(const CBrickLayout*) override { return m_pRoot; }
    int                     m_BricksDestroyed = 0;
    std::vector<uint32_t>   m_Tutorials;
    uint32_t                m_DetailLevel = 2;
    CFrame*                 m_pGameBuffer = nullptr;    // none, as before the game draws
    CObject*                m_pRoot = nullptr;          // the object whose file holds every round
};

// The theme names of the sample data, for suites below the backgrounds: rounds
// name their theme, and a name the list lacks is fatal.
class CThemeNames : public CBrickBackgroundServices {
public:
    CThemeNames() {
        m_Names.Add("Backgrounds/Common");
        m_Names.Add("Water/Deep Water");
    }
    CVirtualArray* GetBackgroundList() override { return &m_Names; }
    CDynamicList    m_Names;
};

// Logs the names of the messages its brick hears.
class CListeningPlugIn : public CBrickPlugIn {
public:
    void HandleMessage(CMessage* message) override {
        m_Heard.push_back(CMessage::GetMessageTypeName(message->GetTypeID()));
    }
    int Count(const char* name) const {
        int n = 0;
        for (const std::string& heard : m_Heard)
            n += heard == name;
        return n;
    }
    std::vector<std::string> m_Heard;
};

class CTestHitter : public CHitterOfBricks {
public:
    void Update(CSprite* sprite, unsigned int a) override { UpdateNext(sprite, a); }
    void CheckSync2() override                            {}
    void AttachedMessage(CSprite* sprite) override        { m_pSprite = sprite; }
    CSprite* GetOwnerSprite() const override              { return m_pSprite; }
    CSprite* m_pSprite = nullptr;
};

// A playfield over the shipped data, its services recording.
class BrickWorld : public testing::Test {
protected:
    void SetUp() override {
        m_PreviousGame = CPlayfieldGameServices::Install(&m_Game);
        m_PreviousBricks = CBrickGameServices::Install(&m_Bricks);
        // The backgrounds layer installs the real themes; below it only their names are known.
        if (CBrickBackgroundServices::Get()->GetBackgroundList()->GetNumItems() == 0)
            m_PreviousThemes = CBrickBackgroundServices::Install(&m_ThemeNames);
        else
            m_KeepThemes = true;
    }
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        CPlayfieldGameServices::Install(m_PreviousGame);
        CBrickGameServices::Install(m_PreviousBricks);
        if (!m_KeepThemes)
            CBrickBackgroundServices::Install(m_PreviousThemes);
    }
    // A brick of the style at a layout position, in the brick list.
    template <class T>
    T* Place(const char* style, float x, float y) {
        T* brick = new T;
        EXPECT_TRUE(brick->UseThisStyleSheet(m_Data.Style(style))) << style;
        brick->SetBrickPosition(CFPoint(x, y));
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        m_Playfield.GetBrickList()->Add(sprite);
        return brick;
    }
    // A brick of the style whose sprite sits at (x, y).
    template <class T>
    T* At(const char* style, float x, float y) {
        return Place<T>(style, x - CBrickBase::kSpriteOffsetX, y - CBrickBase::kSpriteOffsetY);
    }
    // Plays the given number of game frames.
    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            m_Playfield.Update(1.0f / 60.0f);
    }
    // Asked of the list, since the list deletes a destroyed brick after its next pass.
    bool Gone(const CBrickBase* brick) const {
        for (CSprite* sprite = m_Playfield.GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext)
            if (sprite->GetFirstAI() == brick)
                return sprite->IsDead();
        return true;
    }
    uint32_t LiveBricks() const {
        uint32_t n = 0;
        for (CSprite* s = m_Playfield.GetBrickList()->GetFirst(); s; s = s->m_pNext)
            n += !s->IsDead();
        return n;
    }

    CBrickSampleData            m_Data;
    CRecordingGameServices      m_Game;
    CRecordingBrickServices     m_Bricks;
    CPlayfieldGameServices*     m_PreviousGame = nullptr;
    CBrickGameServices*         m_PreviousBricks = nullptr;
    CThemeNames                 m_ThemeNames;
    CBrickBackgroundServices*   m_PreviousThemes = nullptr;
    bool                        m_KeepThemes = false;
    CPlayfield                  m_Playfield;
    CTestHitter                 m_Hitter;
};

// Updates the tree once, answering the done flag that comes back.
inline bool Step(CBrickPlugIn* plugIn) {
    CBrickPlugIn::CUpdateParams update = {1.0f / 60.0f, 0};
    plugIn->Update(&update);
    return update.m_Done != 0;
}

inline void Restart(CBrickPlugIn* plugIn) {
    CBrickPlugIn::CRestartParams restart;
    plugIn->RestartFromBegining(&restart);
}

}  // namespace BrickFixtures
